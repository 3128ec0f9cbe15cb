// What the browser tests share: the page served as scripts/web.sh serves it, the system's
// Chromium with a phone's viewport and touch, and the checks' tally.
import { execFileSync, spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

// The phone: 360 x 640 points at a pixel ratio of 2.
export const phone = { width: 360, height: 640, ratio: 2 };

let failures = 0;
export function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures += 1;
}
export const failed = () => failures;

// Serves the folder with scripts/web-serve.py on a free port of this machine; stop() ends it.
export async function serve(folder) {
  const server = spawn("python3", [path.join(root, "scripts/web-serve.py"), folder, "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, CHIMERA_SERVE_QUIET: "1" },
  });
  const address = await new Promise((resolve, reject) => {
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const found = /on (http:\/\/\S+\/)/.exec(said);
      if (found) resolve(found[1]);
    });
    server.on("exit", (code) => reject(new Error(`the page's server ended at once (${code})`)));
  });
  // However the test ends, the server ends with it.
  process.on("exit", () => server.kill());
  return {
    address,
    stop: () => new Promise((resolve) => {
      if (server.exitCode !== null) return resolve();
      server.on("exit", resolve);
      server.kill();
    }),
  };
}

// Chromium as the tests run it: software WebGL, nothing of its own on the network.
export function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      ...extraArgs],
  });
}

// A phone's browsing context (optionally another viewport); console lines are kept per page.
export async function phoneContext(browser, viewport = phone) {
  const context = await browser.newContext({
    viewport: { width: viewport.width, height: viewport.height }, deviceScaleFactor: viewport.ratio ?? phone.ratio,
    isMobile: true, hasTouch: true,
  });
  return context;
}

export function keepConsole(page) {
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
  return lines;
}

// The page's address with the game's options and the page's own parameters.
export function pageAddress(address, args = [], extra = "") {
  return `${address}?args=${encodeURIComponent(args.join(" "))}${extra}`;
}

export const firstFrame = (page, timeout = 30000) =>
  page.waitForFunction(() => window.chimeraFirstFrameMs !== undefined, null, { timeout }).then(() =>
    page.evaluate(() => window.chimeraFirstFrameMs));
