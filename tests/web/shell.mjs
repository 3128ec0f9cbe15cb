// Checks the page around the game in the system's Chromium, as a phone's browser meets it:
//
//   node tests/web/shell.mjs WEB_BUILD_DIR OUTPUT_DIR
//
// - the download: every file of the game comes compressed, all of it under 1.3 MB over the
//   wire, and the bar counts the code and the content as they arrive (on a slow link);
// - a browser without WebGL 2 is told so before anything is downloaded, and an option the game
//   does not know is shown on the page with its exit status;
// - once played, the page reloads and plays with its server gone;
// - a phone held sideways is asked to turn, and the game waits until it is upright; the first
//   tap asks for the whole screen;
// - the pause menu offers the vibration switch where the phone vibrates, and keeps its state;
// - storage that is blocked or full, or a damaged store, is told on the page, and a damaged
//   store leaves one copy however often it is found.
// Pictures of the messages, the hint, the page played offline and the pause menu go to OUTPUT_DIR.
// The page keeps its progress in local storage under the game's data directory's settings.db.
import fs from "node:fs";
import path from "node:path";
import { check, failed, firstFrame, keepConsole, launch, pageAddress, phoneContext, serve } from "./browser.mjs";

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error("usage: node tests/web/shell.mjs WEB_BUILD_DIR OUTPUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const picture = (name) => path.join(outDir, name);
const messageShown = (page) =>
  page.waitForFunction(() => !document.getElementById("message").hidden, null, { timeout: 30000 }).then(() =>
    page.evaluate(() => document.getElementById("message").innerText));

let server = await serve(webDir);
const browser = await launch();

// Every response of a page load with the bytes that crossed the wire for it (headers included).
async function transfers(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  const requests = new Map();
  cdp.on("Network.responseReceived", ({ requestId, response }) =>
    requests.set(requestId, { url: response.url, encoding: response.headers["content-encoding"] || response.headers["Content-Encoding"] || "" }));
  cdp.on("Network.loadingFinished", ({ requestId, encodedDataLength }) => {
    if (requests.has(requestId)) requests.get(requestId).bytes = encodedDataLength;
  });
  return { cdp, requests };
}

try {
  // --- The download ---------------------------------------------------------------------------
  {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const { cdp, requests } = await transfers(page);
    // 1.6 Mbit/s with 300 ms round trips, so that the bar is seen filling.
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 300, downloadThroughput: 200000, uploadThroughput: 100000,
    });
    await page.goto(server.address);
    const bar = [];
    while (bar.length < 400) {
      const now = await page.evaluate(() => ({
        fill: parseFloat(document.getElementById("fill").style.width) || 0,
        shown: window.chimeraFirstFrameMs !== undefined,
      }));
      if (now.shown) break;
      bar.push(now.fill);
      await page.waitForTimeout(100);
    }
    await firstFrame(page, 60000);
    const steps = new Set(bar.filter((fill) => fill > 0 && fill < 100)).size;
    check(steps >= 10 && bar.every((fill, i) => i === 0 || fill >= bar[i - 1]),
      `the bar fills as the files arrive (${steps} steps on the way to full)`);
    let total = 0;
    const game = ["chimera.wasm", "chimera.data", "chimera.js"];
    for (const { url, encoding, bytes } of requests.values()) {
      if (bytes === undefined) continue;
      total += bytes;
      console.log(`web: ${new URL(url).pathname.padEnd(22)} ${String(bytes).padStart(9)} bytes over the wire ${encoding}`);
    }
    console.log(`web: first load ${total} bytes over the wire`);
    const compressed = game.every((name) =>
      [...requests.values()].some(({ url, encoding }) => url.endsWith("/" + name) && /^(br|gzip)$/.test(encoding)));
    check(compressed, "the game's code, content and runtime come compressed");
    check(total <= 1.3e6, `the first load crosses the wire in at most 1.3 MB (${(total / 1e6).toFixed(2)} MB)`);
    await context.close();
  }

  // --- Messages in place of the game ---------------------------------------------------------
  {
    const bare = await launch(["--disable-webgl2"]);
    const page = await (await phoneContext(bare)).newPage();
    const asked = [];
    page.on("request", (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(server.address);
    const text = await messageShown(page);
    await page.screenshot({ path: picture("web-no-webgl2.png") });
    check(/WebGL 2/.test(text) && !asked.some((name) => /chimera\.(wasm|data|js)$/.test(name)),
      "without WebGL 2 the page says so, before it downloads the game");
    await bare.close();
  }
  {
    const page = await (await phoneContext(browser)).newPage();
    await page.goto(pageAddress(server.address, ["--bogus"]));
    const text = await messageShown(page);
    await page.screenshot({ path: picture("web-bad-option.png") });
    check(/option the game does not understand/.test(text) && /Exit status 2/.test(text) && /unknown option --bogus/.test(text),
      "an option the game does not know is shown on the page, with its exit status and the game's words");
    await page.context().close();
  }

  // --- Offline --------------------------------------------------------------------------------
  {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const lines = keepConsole(page);
    await page.goto(server.address);
    await firstFrame(page);
    await page.waitForFunction(() => window.chimeraOffline !== undefined, null, { timeout: 30000 });
    await server.stop();
    await page.goto(pageAddress(server.address, ["--autoplay", "--until", "torso", "--frames", "3000"]));
    await firstFrame(page);
    await page.waitForFunction(() => window.chimeraExitCode !== undefined, null, { timeout: 120000 });
    await page.screenshot({ path: picture("web-offline.png") });
    check(await page.evaluate(() => window.chimeraExitCode === 0) && lines.some((line) => line.startsWith("autoplay: reached torso")),
      "with the server gone the page reloads from its own copy and plays to the chosen torso");
    server = await serve(webDir);
    await context.close();
  }

  // --- Held sideways --------------------------------------------------------------------------
  {
    const context = await phoneContext(browser, { width: 640, height: 360 });
    const page = await context.newPage();
    await page.goto(server.address);
    // The game's loop is set up, and waits.
    await page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
    const hint = () => page.evaluate(() => getComputedStyle(document.getElementById("rotate")).display !== "none");
    const frames = () => page.evaluate(() => Module.framesRun || 0);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: picture("web-landscape.png") });
    const sideways = { hint: await hint(), frames: await frames() };
    await page.waitForTimeout(1000);
    const stillSideways = await frames();
    await page.setViewportSize({ width: 360, height: 640 });
    await page.waitForTimeout(1000);
    check(sideways.hint && stillSideways - sideways.frames <= 1 && !(await hint()) && (await frames()) > stillSideways,
      "sideways the page asks to turn the phone and the game waits; upright it plays");
    // A tap beside the reveal's button, which the game takes for nothing.
    const touch = await context.newCDPSession(page);
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 20, y: 300, id: 1 }] });
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 }).catch(() => {});
    check(await page.evaluate(() => document.fullscreenElement === document.documentElement),
      "the first tap asks for the whole screen");
    await context.close();
  }

  // --- The pause menu's vibration switch -------------------------------------------------------
  {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    const lines = keepConsole(page);
    await page.goto(pageAddress(server.address, ["--sdk-delay", "0"]));
    await firstFrame(page);
    await page.waitForFunction(() => Module.framesRun > 120, null, { timeout: 60000 });
    await page.keyboard.press("p");
    await page.waitForTimeout(500);
    // The row under the sound's, on the card in the middle of the screen.
    const touch = await context.newCDPSession(page);
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 180, y: 412, id: 1 }] });
    await page.waitForTimeout(100);
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await page.waitForTimeout(500);
    await page.screenshot({ path: picture("web-pause-vibration.png") });
    const stored = await page.evaluate(() =>
      JSON.parse(localStorage.getItem("/home/web_user/.local/share/chimera/settings.db") || "{}"));
    check(lines.some((line) => line.startsWith("sdk: level started")) && stored.vibration === 0,
      "where the phone vibrates the pause menu offers the vibration switch, and its state is kept");
    await context.close();
  }

  // --- Storage the game cannot trust ----------------------------------------------------------
  const notice = (page) =>
    page.waitForFunction(() => !document.getElementById("notice").hidden, null, { timeout: 30000 }).then(() =>
      page.evaluate(() => document.getElementById("notice-text").textContent)).catch(() => "");
  const refusals = [
    ["blocked", () => Object.defineProperty(window, "localStorage", {
      get() { throw new DOMException("access to storage is denied", "SecurityError"); },
    })],
    ["full", () => (Storage.prototype.setItem = () => {
      throw new DOMException("the quota has been exceeded", "QuotaExceededError");
    })],
  ];
  for (const [kind, refuse] of refusals) {
    const context = await phoneContext(browser);
    await context.addInitScript(refuse);
    const page = await context.newPage();
    await page.goto(server.address);
    const text = await notice(page);
    if (kind === "full") await page.screenshot({ path: picture("web-storage-full.png") });
    check(/does not let the game save/.test(text), `storage ${kind}: the page tells the player progress is not kept`);
    await context.close();
  }
  {
    const context = await phoneContext(browser);
    const page = await context.newPage();
    await page.goto(server.address);
    await firstFrame(page);
    const copies = [];
    let told = true;
    for (let load = 0; load < 3; ++load) {
      await page.evaluate(() => localStorage.setItem("/home/web_user/.local/share/chimera/settings.db", "{damaged"));
      await page.reload();
      told = told && /could not be read/.test(await notice(page));
      copies.push(await page.evaluate(() => Object.keys(localStorage).filter((key) => key.includes(".damaged-")).length));
    }
    check(told && copies.every((count) => count === 1),
      `a damaged store is told on the page each time and leaves one copy (copies after each load: ${copies.join(", ")})`);
    await context.close();
  }
} catch (error) {
  check(false, `the page's shell: ${error.message}`);
} finally {
  await browser.close();
  await server.stop();
}
console.log(`${failed() === 0 ? "web: shell passed" : `web: ${failed()} check(s) failed`}; pictures in ${outDir}`);
process.exit(failed() === 0 ? 0 : 1);
