// The browser test of the web build: Debian's Chromium, headless, loads the page from a small
// static server on 127.0.0.1, and the test plays it through real keyboard events.
//
//   node tools/web/browser-test.mjs SITE_FOLDER [SCREENSHOT.png]
//
// Checks: the title screen's colours; holding Z starts the game and holding Right walks into
// play, where the status bar's dark-red frame stands at (30,30)-(49,171); over 5 seconds the game
// runs 300 frames, give or take 3; a setting the player changes (M mutes) is still there when the
// page is loaded again. Prints the load-to-first-frame time and the frame rate, and
// saves the title screen's picture when a path is given. The last line says how many checks
// passed and failed; the exit code is 1 when any failed.
import { chromium } from "playwright-core";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

const site = process.argv[2];
const screenshotPath = process.argv[3];
if (!site || !fs.existsSync(path.join(site, "velkaronde.html"))) {
  console.error("usage: browser-test.mjs SITE_FOLDER [SCREENSHOT.png] (no velkaronde.html there)");
  process.exit(2);
}

// ---- A PNG's pixels (8-bit RGB or RGBA, not interlaced: what Chromium writes) -------------
function decodePng(bytes) {
  let pos = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString("latin1", pos + 4, pos + 8);
    const body = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) {
        throw new Error("unexpected PNG format");
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    }
    previous = line;
  }
  return { width, height, at: (x, y) => [...pixels.subarray((y * width + x) * 3, (y * width + x) * 3 + 3)] };
}

const near = (got, want) => got.every((v, i) => Math.abs(v - want[i]) <= 2);

// ---- The static server ---------------------------------------------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const server = http.createServer((request, response) => {
  const name = path.basename(new URL(request.url, "http://127.0.0.1").pathname) || "velkaronde.html";
  const file = path.join(site, name);
  if (!fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/velkaronde.html`;

// ---- The test ------------------------------------------------------------------------------
let passed = 0;
let failed = 0;
let skipped = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  ok ? ++passed : ++failed;
}
function skip(what) {
  console.log(`skip ${what}`);
  ++skipped;
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
});
try {
  const page = await browser.newPage({ viewport: { width: 800, height: 640 } });
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  const canvas = page.locator("#canvas");
  // The canvas's 640 x 480 pixels on the page (its box may start half-way into a pixel).
  async function canvasShot() {
    const box = await canvas.boundingBox();
    const clip = { x: Math.round(box.x), y: Math.round(box.y), width: 640, height: 480 };
    return page.screenshot({ clip });
  }
  const picture = async () => decodePng(await canvasShot());
  // Polls the canvas until `test` holds for its picture or `seconds` pass; the last picture.
  async function waitForPicture(test, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const shot = await picture();
      if (test(shot) || Date.now() > end) return shot;
      await page.waitForTimeout(200);
    }
  }

  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.velkFirstFrameMs !== undefined,
                             null, { timeout: 120000 });
  const firstFrameMs = await page.evaluate(() => Module.velkFirstFrameMs);
  console.log(`load to first frame: ${firstFrameMs.toFixed(0)} ms`);

  // The title: its night sky, the dark ground line and the purple hills.
  const titleColours = [[40, 38, 74], [22, 18, 32], [114, 60, 142]];
  const hasTitle = (shot) => titleColours.every((colour) => {
    let count = 0;
    for (let y = 0; y < shot.height; y += 4) {
      for (let x = 0; x < shot.width; x += 4) {
        if (near(shot.at(x, y), colour)) ++count;
      }
    }
    return count > (shot.width * shot.height) / 16 / 20; // over 5% of the picture each
  });
  const title = await waitForPicture(hasTitle, 30);
  check(title.width === 640 && title.height === 480, `the canvas is 640 x 480 (${title.width} x ${title.height})`);
  check(hasTitle(title), "the title screen's colours");
  if (screenshotPath) {
    fs.writeFileSync(screenshotPath, await page.screenshot()); // the page, frame and all
  }

  // Pacing: 60 game frames a second, whatever the browser's own rate. A browser starved by a
  // busy machine calls less often than 60 times a second, with gaps of several frames, and the
  // game then rightly gives up the frames (it catches up one at most); such a measurement is
  // taken again, three times at most.
  const measurePacing = () => page.evaluate(async () => {
    // The browser's own calls are counted too, and the longest gap between two of them.
    let calls = 0;
    let longest = 0;
    let last = performance.now();
    let counting = true;
    const count = (time) => {
      calls += 1;
      longest = Math.max(longest, time - last);
      last = time;
      if (counting) requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
    const frames0 = Module._velk_presented_frames();
    const t0 = performance.now();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    counting = false;
    return { frames: Module._velk_presented_frames() - frames0, ms: performance.now() - t0,
             calls, longest };
  });
  let pacing;
  let expected;
  for (let attempt = 1; attempt <= 3; ++attempt) {
    pacing = await measurePacing();
    expected = (pacing.ms * 60) / 1000;
    if (Math.abs(pacing.frames - expected) <= 3) break;
    console.log(`(measured again: ${pacing.frames} frames while the browser called ${pacing.calls} times)`);
  }
  console.log(`frames in ${pacing.ms.toFixed(0)} ms: ${pacing.frames} (${(pacing.frames * 1000 / pacing.ms).toFixed(2)} a second); ` +
              `the browser called ${pacing.calls} times, at most ${pacing.longest.toFixed(1)} ms apart`);
  const paced = Math.abs(pacing.frames - expected) <= 3;
  if (!paced && (pacing.calls < 285 || pacing.longest > 50)) {
    // Three times over the browser itself was held up for several frames at a time: the machine
    // is too busy to tell anything about the game's pacing (which BrowserPacerTest covers).
    skip(`about 300 frames in 5 s: the browser called only ${pacing.calls} times, up to ${pacing.longest.toFixed(0)} ms apart`);
  } else {
    check(paced, `about 300 frames in 5 s (${pacing.frames}, expected ${expected.toFixed(1)} +- 3)`);
  }

  // Into play: Z on the title, then Right, as a player would.
  await canvas.focus();
  await page.keyboard.down("z");
  await page.waitForTimeout(1000);
  await page.keyboard.down("ArrowRight");
  const frame = [[30, 30], [49, 30], [30, 171], [49, 171], [30, 100], [49, 100], [40, 30], [40, 171]];
  const inPlay = (shot) => frame.every(([x, y]) => near(shot.at(x, y), [100, 0, 0]));
  const play = await waitForPicture(inPlay, 20);
  await page.keyboard.up("ArrowRight");
  await page.keyboard.up("z");
  check(inPlay(play), "the status bar's dark-red frame at (30,30)-(49,171) in play");

  // The player's settings outlive the page: M mutes the music (the tab's title says so), and
  // the page loaded again, from what it kept in IndexedDB, is still muted.
  const before = await page.title();
  await page.keyboard.down("m");
  await page.waitForTimeout(200);
  await page.keyboard.up("m");
  const muted = await page.waitForFunction(() => document.title.includes("muted"), null,
                                           { timeout: 5000 }).then(() => true, () => false);
  check(!before.includes("muted") && muted, `M mutes the music ("${before}", then "${await page.title()}")`);
  await page.waitForTimeout(3000); // the page keeps its files every 2 s
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.velkFirstFrameMs !== undefined,
                             null, { timeout: 120000 });
  await page.waitForTimeout(500);
  check((await page.title()).includes("muted"), `still muted after a reload ("${await page.title()}")`);
  check(problems.length === 0, `no errors on the page${problems.length ? ": " + problems.join("; ") : ""}`);
} finally {
  await browser.close();
  server.close();
}
console.log(`browser: ${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ""));
process.exit(failed === 0 ? 0 : 1);
