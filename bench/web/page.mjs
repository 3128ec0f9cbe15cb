// The web build's figures in the system's Chromium, each the least of several runs (the machine
// may be busy with other work; a figure is never better than the page can do):
//
//   node bench/web/page.mjs WEB_BUILD_DIR [RUNS]
//
// - what a first visit downloads, raw and over the wire, and when its first frame shows: on this
//   machine's own server, and over a link of 1.6 Mbit/s with 300 ms round trips (Chromium's
//   network throttling);
// - the frames a second of each act of a won first level, drawn on a phone of pixel ratio 1
//   and 2: at 2 as the page draws (the ratio stepping down while frames run long) and with the
//   ratio pinned at 2, the times between frames read from the game's own frame figures.
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const { firstFrame, keepConsole, launch, pageAddress, phoneContext, serve } =
  await import(path.join(here, "../../tests/web/browser.mjs"));

const [webDir, runsText] = process.argv.slice(2);
if (!webDir) {
  console.error("usage: node bench/web/page.mjs WEB_BUILD_DIR [RUNS]");
  process.exit(2);
}
const runs = Number(runsText || 3);
const server = await serve(webDir);
const browser = await launch();

// encodings: what the browser accepts; Chrome asks for Brotli from secure addresses only (this
// machine's own, or https), so a phone on the network over plain http gets gzip.
async function firstVisit(throttled, encodings = ["br", "gzip"]) {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.setExtraHTTPHeaders", { headers: { "Accept-Encoding": encodings.join(", ") } });
  if (throttled) {
    await cdp.send("Network.emulateNetworkConditions", {
      offline: false, latency: 300, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.8e6 / 8,
    });
  }
  // Only what came from the server: the page runs the game's script from a copy in memory.
  const served = new Set();
  let wire = 0, raw = 0;
  cdp.on("Network.requestWillBeSent", ({ requestId, request }) => {
    if (request.url.startsWith("http")) served.add(requestId);
  });
  cdp.on("Network.dataReceived", ({ requestId, dataLength }) => (raw += served.has(requestId) ? dataLength : 0));
  cdp.on("Network.loadingFinished", ({ requestId, encodedDataLength }) =>
    (wire += served.has(requestId) ? encodedDataLength : 0));
  await page.goto(server.address);
  const shown = await firstFrame(page, 120000);
  await context.close();
  return { shown, wire, raw };
}

const least = (values) => Math.min(...values);
const all = (results) => results.map((r) => r.shown.toFixed(0)).join(", ");
for (const [name, encodings] of [["Brotli", ["br", "gzip"]], ["gzip", ["gzip"]]]) {
  const local = [], slow = [];
  for (let run = 0; run < runs; ++run) {
    local.push(await firstVisit(false, encodings));
    slow.push(await firstVisit(true, encodings));
  }
  console.log(`web: ${name}: first visit ${local[0].raw} bytes raw, ${local[0].wire} bytes over the wire; first frame ` +
    `${least(local.map((r) => r.shown)).toFixed(0)} ms on this machine's server, ` +
    `${least(slow.map((r) => r.shown)).toFixed(0)} ms at 1.6 Mbit/s with 300 ms round trips ` +
    `(least of ${runs}; all: ${all(local)} and ${all(slow)})`);
}

// Frames a second of each act: 1000 over the mean time between frames, from the figures.
async function actRates(ratio, pinned) {
  const context = await phoneContext(browser, { width: 360, height: 640, ratio });
  const page = await context.newPage();
  const lines = keepConsole(page);
  const args = ["--autoplay", "--pace", "fast", "--until", "outcome", "--sdk-delay", "0", "--seed", "1",
    "--frame-stats", "/tmp/f.jsonl"];
  await page.goto(pageAddress(server.address, args, pinned ? `&ratio=${ratio}` : ""));
  await page.waitForFunction(() => window.chimeraExitCode !== undefined, null, { timeout: 900000, polling: 1000 });
  const rates = {};
  for (const line of lines) {
    const row = /^(\S+) +between frames +([\d.]+)/.exec(line);
    if (row) rates[row[1]] = 1000 / Number(row[2]);
  }
  const drawn = lines.filter((line) => line.startsWith("page: drawing")).map((line) => /([\d.]+) pixels/.exec(line)[1]);
  await context.close();
  return { rates, drawn };
}

const acts = ["loading", "assembly", "run", "fight", "run-out", "all"];
console.log(`web: frames a second by act (best of ${runs}): ${acts.join(", ")}`);
for (const [ratio, pinned, name] of [[1, false, "ratio 1"], [2, false, "ratio 2"], [2, true, "ratio 2, pinned"]]) {
  const results = [];
  for (let run = 0; run < runs; ++run) results.push(await actRates(ratio, pinned));
  const best = acts.map((act) => Math.max(...results.map((r) => r.rates[act] || 0)).toFixed(1));
  console.log(`web:   ${name.padEnd(16)} ${best.join(" | ")}   (pixels a point drawn: ${results[0].drawn.join(" -> ")})`);
}
await browser.close();
await server.stop();
