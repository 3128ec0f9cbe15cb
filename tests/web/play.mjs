// Plays the web build in the system's Chromium with a phone's viewport and touch.
//
//   node tests/web/play.mjs WEB_BUILD_DIR DESKTOP_CHIMERA OUTPUT_DIR
//
// 1. A fresh page is played through the whole assembly with real touches: the gestures are the
//    desktop autoplay's, recorded at the same picture size, seed and frame time, and sent
//    through the browser's touch events at the frames they were recorded at (the page holds
//    the game at each of those frames until the touch is in). The claimed parts must reach the
//    browser's storage, and the page must end up showing what the desktop shows after the same
//    gestures: the same creature, the camera at the same place, the Run button. The first tap
//    must start the page's sound, which the browser holds until the player acts.
//    Hidden, as a phone hides it for another app, the page must run no frames until shown again.
// 2. The page is reloaded with the autoplay inside it (a URL parameter) and runs to the end of
//    the track: the claimed parts must have been kept, so nothing is revealed again.
// 3. The page runs without pictures through the fight to the win with --frame-stats, and its
//    summary must reach the console when the game ends; the desktop does the same run, and both
//    tables are shown. The page must vibrate at each blow taken, wall broken and the final punch.
// Pictures of the reveal, a part dragged by touch and the run go to OUTPUT_DIR, with the
// page's figures (first frame, frame rates, frame times).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { check, failed, keepConsole, launch, pageAddress, phone, phoneContext, serve } from "./browser.mjs";
import { comparePictures } from "./pictures.mjs";

const [webDir, desktopGame, outDir] = process.argv.slice(2);
if (!webDir || !desktopGame || !outDir) {
  console.error("usage: node tests/web/play.mjs WEB_BUILD_DIR DESKTOP_CHIMERA OUTPUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

// The game draws 720 x 1280 pixels on the phone, at its ratio of 2 whatever the frames do, so
// that the page's picture can be laid beside the desktop's.
const pixels = { width: phone.width * phone.ratio, height: phone.height * phone.ratio };
const gameArgs = ["--seed", "1", "--dt", "0.016666668"];

// --- The desktop's gestures and its picture once they are done -------------------------------
const recording = path.join(outDir, "desktop-input.txt");
const desktopPicture = path.join(outDir, "desktop-assembled.png");
const desktopData = fs.mkdtempSync(path.join(outDir, "desktop-data-"));
const desktopLog = execFileSync(desktopGame, [
  "--headless", "--autoplay", "--until", "assembled", "--frames", "3000", "--size", `${pixels.width}x${pixels.height}`,
  "--data-dir", desktopData, "--record", recording, ...gameArgs,
], { encoding: "utf8" });
const assembledFrame = Number(/reached assembled at frame (\d+)/.exec(desktopLog)[1]);
execFileSync(desktopGame, [
  "--headless", "--replay", recording, "--frames", String(assembledFrame + 30), "--size", `${pixels.width}x${pixels.height}`,
  "--data-dir", fs.mkdtempSync(path.join(outDir, "desktop-data-")), "--screenshot", `${assembledFrame + 30}:${desktopPicture}`,
  ...gameArgs,
]);

// Each gesture: the frame of its press and the pointer's place in every frame until the release.
function readGestures(file) {
  const lines = fs.readFileSync(file, "utf8").split("\n").slice(1);
  const gestures = [];
  let current = null;
  lines.forEach((line, index) => {
    const [x, y, flags] = line.split(" ");
    if (!flags) return;
    const frame = index + 1;
    const at = { x: Number(x) / phone.ratio, y: (pixels.height - Number(y)) / phone.ratio };
    if (flags[1] === "1") current = { frame, points: [at] };
    else if (current && flags[0] === "1") current.points.push(at);
    if (current && flags[2] === "1") {
      current.release = frame;
      gestures.push(current);
      current = null;
    }
  });
  return gestures;
}
const gestures = readGestures(recording).filter((gesture) => gesture.frame <= assembledFrame);

// --- The page, served as scripts/web.sh serves it -------------------------------------------
const server = await serve(webDir);
const browser = await launch();
const context = await phoneContext(browser);
// A phone's browser lets a page's sound start only once the player has touched the page, but
// headless Chromium plays at once: here every new context waits for a touch, a click or a key,
// as on a phone. (The browser's own record of the player's acts counts the test's page.evaluate
// calls too, so the touches are counted here.)
await context.addInitScript(() => {
  let touched = false;
  for (const type of ["touchend", "pointerup", "mousedown", "keydown"])
    addEventListener(type, (event) => (touched = touched || event.isTrusted), true);
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(options) {
      super(options);
      if (!touched) super.suspend();
    }
    resume() {
      return touched ? super.resume()
        : Promise.reject(new DOMException("the player has not touched the page yet", "NotAllowedError"));
    }
  };
});
// The phone's vibrations, as the page asks for them.
await context.addInitScript(() => {
  navigator.vibrate = (pattern) => {
    (window.chimeraVibrations = window.chimeraVibrations || []).push(pattern);
    return true;
  };
});
const page = await context.newPage();
const consoleLines = keepConsole(page);
const touch = await context.newCDPSession(page);

const open = async (args, extra = "") => {
  consoleLines.length = 0;
  await page.goto(pageAddress(server.address, args, extra));
  await page.waitForFunction(() => window.chimeraFirstFrameMs !== undefined, null, { timeout: 30000 });
  return page.evaluate(() => window.chimeraFirstFrameMs);
};
const speaker = () =>
  page.evaluate(() => (Module.chimeraSpeaker ? { state: Module.chimeraSpeaker.context.state, heard: Module.chimeraSpeaker.heard } : {}));
const frameReached = (frame) =>
  page.waitForFunction((f) => Module.framesRun >= f, frame, { polling: "raf", timeout: 120000 });
// Runs the held page on to a frame and holds it there, so that what is sent next is read by the
// frame after it; a page that has run past it is counted, as that touch comes late.
let lateTouches = 0;
const holdAt = async (frame) => {
  await page.evaluate((f) => (Module.holdAfterFrame = f), frame);
  await frameReached(frame);
  if ((await page.evaluate(() => Module.framesRun)) !== frame) lateTouches += 1;
};
const send = (type, at) =>
  touch.send("Input.dispatchTouchEvent", { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 1 }] : [] });
const stored = () =>
  page.evaluate(() => {
    const item = Object.keys(localStorage).find((key) => key.endsWith("settings.db"));
    return item ? JSON.parse(localStorage.getItem(item)) : {};
  });

try {
  // --- 1. The assembly by touch ---------------------------------------------------------------
  const firstFrame = await open(gameArgs, `&hold=1&ratio=${phone.ratio}`);
  console.log(`web: first frame ${Math.round(firstFrame)} ms after loading began`);
  check(firstFrame < 3000, "the first frame shows within 3 s");
  const beforeTap = await speaker();

  let dragShot = false;
  // M silences the second tap (the second part's Claim!) and gives the sound back for the torso's
  // tap and the first drag after it.
  const heardAt = [];
  for (const [index, gesture] of gestures.entries()) {
    await holdAt(gesture.frame - 1);
    if (index === 0) await page.screenshot({ path: path.join(outDir, "web-reveal.png") });
    if (index === 1 || index === 2 || index === 4) {
      await page.waitForTimeout(300);  // what the worklet has queued is played
      heardAt.push((await speaker()).heard);
      if (index <= 2) await page.keyboard.press("m");
    }
    await send("touchStart", gesture.points[0]);
    for (let i = 1; i < gesture.points.length; ++i) {
      await holdAt(gesture.frame + i - 1);
      await send("touchMove", gesture.points[i]);
    }
    await holdAt(gesture.release - 1);
    // The first real drag is pictured while the finger still holds the part over its slot.
    const last = gesture.points[gesture.points.length - 1];
    if (!dragShot && Math.hypot(last.x - gesture.points[0].x, last.y - gesture.points[0].y) > 60) {
      await page.screenshot({ path: path.join(outDir, "web-dragging.png") });
      dragShot = true;
    }
    await send("touchEnd");
    if (index === 0) {
      await page.waitForFunction(() => Module.chimeraSpeaker.context.state === "running", null, { timeout: 5000 })
        .catch(() => {});
      const afterTap = await speaker();
      check(beforeTap.state === "suspended" && beforeTap.heard === 0 && afterTap.state === "running",
        `the page's sound waits for the first tap and starts with it (${beforeTap.state}, then ${afterTap.state})`);
    }
  }
  const heard = await speaker();
  check(heard.heard > 1000, `the taps and the parts attached were heard (${heard.heard} samples not silent)`);
  check(heardAt[1] === heardAt[0] && heardAt[2] > heardAt[1],
    `M silences the page and gives its sound back (samples heard: ${heardAt.join(", ")})`);
  check(gestures.length >= 4 && dragShot, `${gestures.length} taps and drags were sent by touch, a drag among them`);
  check(lateTouches === 0, `every touch was sent at the frame it was recorded at (${lateTouches} late)`);
  const claimed = Object.entries(await stored()).filter(([, value]) => value === 1).map(([key]) => key);
  check(claimed.length > 0, `the claimed parts are in the browser's storage (${claimed.join(", ")})`);
  await holdAt(assembledFrame + 30);
  const assembledPicture = path.join(outDir, "web-assembled.png");
  await page.screenshot({ path: assembledPicture });
  // The two rasterisers differ only at edges; a camera elsewhere or a part missing shifts the
  // whole picture (a view a few frames off in the camera's blend differs by about 30).
  const difference = comparePictures(assembledPicture, desktopPicture);
  console.log(`web: the picture after the assembly differs from the desktop's by ${difference.toFixed(2)} per channel`);
  check(difference < 3, "after the touches the page shows the desktop's picture: creature, camera and the Run button");
  const buttonRow = { x: 150, y: 1075, width: 420, height: 130 };
  check(comparePictures(assembledPicture, desktopPicture, buttonRow) < 20, "the page offers Run, as the desktop does");
  await page.evaluate(() => delete Module.holdAfterFrame);

  // A page sent to the background, as a phone does when another app comes up: no frames until
  // it shows again.
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
  const framesNow = () => page.evaluate(() => Module.framesRun);
  await setHidden(true);
  const hiddenFrom = await framesNow();
  await page.waitForTimeout(1000);
  const hiddenTo = await framesNow();
  await setHidden(false);
  await page.waitForTimeout(1000);
  check(hiddenTo - hiddenFrom <= 1 && (await framesNow()) > hiddenTo,
    `a hidden page pauses (${hiddenTo - hiddenFrom} frames in 1 s) and goes on when shown again`);

  // --- 2. Reloaded, with the autoplay in the page, to the end of the track ---------------------
  await open(["--autoplay", "--pace", "fast", "--until", "run", "--frames", "4000", ...gameArgs]);
  const reached = page.waitForEvent("console", {
    predicate: (message) => message.text().startsWith("autoplay: reached run"), timeout: 480000,
  });
  reached.catch(() => {});  // awaited below; an earlier failure must not leave it unhandled
  await page.waitForEvent("console", {
    predicate: (message) => message.text().startsWith("autoplay: reached assembled"), timeout: 300000,
  });
  const runStart = { frames: await page.evaluate(() => Module.framesRun), time: Date.now() };
  await page.waitForEvent("console", {
    predicate: (message) => message.text().startsWith("autoplay: steers"), timeout: 120000,
  });
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(outDir, "web-run.png") });
  await reached;
  const runFrames = (await page.evaluate(() => Module.framesRun)) - runStart.frames;
  const seconds = (Date.now() - runStart.time) / 1000;
  console.log(`web: the run drew ${runFrames} frames in ${seconds.toFixed(1)} s (${(runFrames / seconds).toFixed(1)} frames/s)`);
  check(!consoleLines.some((line) => line.includes("claims the revealed part")),
    "after the reload nothing is revealed again: the claims were kept");
  check(consoleLines.some((line) => line.startsWith("sdk: level started")), "the SDK's notifications reach the console");

  // --- 3. The frame figures of the page and of the desktop: both without pictures, from the same
  // kept progress, through the fight to the win; the page's summary reaches the console when its
  // game ends. The phone vibrates at each blow taken, each wall broken and the final punch. -----
  const statsArgs = ["--null-renderer", "--autoplay", "--pace", "fast", "--until", "outcome", "--sdk-delay", "0",
    ...gameArgs];
  await open([...statsArgs, "--frame-stats", "/tmp/frame-stats.jsonl"]);
  await page.waitForFunction(() => window.chimeraExitCode !== undefined, null, { timeout: 300000 });
  const pageEnd = await page.evaluate(() => ({ code: window.chimeraExitCode, frames: Module.framesRun }));
  const felt = await page.evaluate(() => window.chimeraVibrations || []);
  // The scene's lengths: 40 ms a blow taken, 25 ms a wall broken, 80 ms the final punch.
  const count = (milliseconds) => felt.filter((pattern) => pattern === milliseconds).length;
  check(count(40) >= 1 && count(25) >= 1 && count(80) === 1 && felt.length === count(40) + count(25) + count(80),
    `the phone vibrated at ${count(40)} blows taken, ${count(25)} walls broken and the final punch, and at nothing else`);
  const pageFigures = consoleLines.join("\n");
  const covered = /frame figures of (\d+) frames/.exec(pageFigures);
  check(pageEnd.code === 0 && covered !== null && Number(covered[1]) === pageEnd.frames,
    `the page's frame figures of all its ${pageEnd.frames} frames reach the console when its game ends`);
  const desktopFigures = execFileSync(desktopGame, [
    ...statsArgs, "--data-dir", desktopData, "--frame-stats", path.join(outDir, "desktop-frame-stats.jsonl"),
  ], { encoding: "utf8" });
  const totals = (text) => text.split("\n").filter((line) => /^\S+ +(total \(\d+\)|between frames)/.test(line));
  console.log("web: frame times and the times between frames in ms without pictures (act, mean, p50, p95, p99, max):");
  for (const line of totals(pageFigures)) console.log(`web:   page     ${line}`);
  for (const line of totals(desktopFigures)) console.log(`web:   desktop  ${line}`);
} catch (error) {
  check(false, `the page played: ${error.message}`);
} finally {
  fs.writeFileSync(path.join(outDir, "console.txt"), consoleLines.join("\n") + "\n");
  await browser.close();
  await server.stop();
}
console.log(`${failed() === 0 ? "web: play passed" : `web: ${failed()} check(s) failed`}; pictures in ${outDir}`);
process.exit(failed() === 0 ? 0 : 1);
