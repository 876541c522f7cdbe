// The browser test of the web build: Debian's Chromium, headless, loads the page from a small
// static server on 127.0.0.1, and the test plays it through real keyboard events.
//
//   node tools/web/browser-test.mjs SITE_FOLDER [SCREENSHOT.png]
//
// Checks: the title screen's colours; holding Z starts the game and holding Right walks into
// play, where the status bar's dark-red frame stands at (30,30)-(49,171); over 5 seconds the game
// runs 300 frames, give or take 3; Esc shows the pause menu over the dimmed game (not over
// black); the settings menu's Fullscreen row puts the page in full screen, and with its Pause
// when away on the page losing the keyboard pauses the game; a hidden page comes
// back paused and silent; Quit goes back to the title, where Z starts again; a setting the player
// changes (M mutes) is still there when the page is loaded again; no request fails (the icon is
// there). On a phone-sized touch screen (390 x 844) the canvas and the Full screen button fit the
// width, the on-screen buttons are there, a tap on Jump starts the game and two fingers hold two
// buttons at once. Opened from a file, or served without its WebAssembly, the page says why it
// cannot start and what to do. Prints
// the load-to-first-frame time and the frame rate, and saves the title screen's picture when a
// path is given (and the phone's page beside it, as NAME-phone.png). The last line says how many
// checks passed and failed; the exit code is 1 when any failed.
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
  // Under /broken/ the site has lost its WebAssembly, for the failed start's check.
  const lost = request.url.startsWith("/broken/") && name.endsWith(".wasm");
  if (lost || !fs.existsSync(file)) {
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
  page.on("response", (response) => {
    if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
  });
  page.on("requestfailed", (request) => problems.push(`no answer for ${request.url()}`));
  // A key pressed as a player does: down for two frames at least (the game reads the keyboard
  // once a frame, and a busy machine has the browser call the page late), then up as long.
  const framesPass = (target, count) => target.evaluate(async (count) => {
    const start = Module._velk_presented_frames();
    while (Module._velk_presented_frames() < start + count) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }, count);
  async function press(key) {
    await page.keyboard.down(key);
    await framesPass(page, 2);
    await page.keyboard.up(key);
    await framesPass(page, 2);
  }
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

  // The pause menu over the game's last frame, dimmed: the status bar's dark red, darkened by
  // the shade (100 * (255 - 150) / 255 = 41), beside the menu's panel frame. A kept frame read
  // after WebGL cleared the canvas would show the menu over black.
  const pausedOverGame = (shot) => frame.every(([x, y]) => near(shot.at(x, y), [41, 0, 0])) &&
                                   near(shot.at(179, 240), [128, 24, 24]);

  // A hidden page: the sound stops at once, and the page comes back paused, its menu up. (The
  // page is hidden for itself: a headless browser has no other tab in front of it.)
  const audioBefore = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForTimeout(300);
  const audioHidden = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const back = await waitForPicture(pausedOverGame, 5);
  check(pausedOverGame(back), "a page that was hidden comes back paused, the menu over the game");
  await press("Escape");
  await page.waitForTimeout(300);
  check(inPlay(await picture()), "Esc lets the game go on after the hidden page's pause");
  check(audioBefore !== "running" || audioHidden === "suspended",
        `the sound stops while the page is hidden (${audioBefore}, then ${audioHidden})`);

  // Esc: the pause menu, with the game's picture beside it.
  await press("Escape");
  const paused = await waitForPicture(pausedOverGame, 5);
  let lit = 0;
  for (let y = 0; y < 480; y += 4) {
    for (let x = 0; x < 170; x += 4) {
      if (Math.max(...paused.at(x, y)) > 12) ++lit;
    }
  }
  check(pausedOverGame(paused) && lit > 170 * 480 / 16 / 10,
        `the pause menu over the dimmed game (status bar ${paused.at(40, 100)}, panel ${paused.at(179, 240)}, ` +
        `${lit} lit samples left of the menu)`);

  // Settings, then its Fullscreen row (the twelfth on the page: no window scale above it): Z
  // puts the page in full screen, as the page's button does, and Z again leaves it.
  await press("ArrowDown");
  await press("z");
  for (let i = 0; i < 11; ++i) await press("ArrowDown");
  await press("z");
  const full = await page.waitForFunction(() => document.fullscreenElement?.id === "frame", null,
                                          { timeout: 5000 }).then(() => true, () => false);
  await press("z");
  const windowed = await page.waitForFunction(() => !document.fullscreenElement, null,
                                              { timeout: 5000 }).then(() => true, () => false);
  check(full && windowed, `the settings menu's Fullscreen row (full screen: ${full}, back: ${windowed})`);
  // Pause when away is on unless the player turns it off; back to the pause menu and the game.
  await press("x");
  await press("Escape");
  await page.waitForTimeout(300);
  check(inPlay(await picture()), "the game runs again after the menus");
  // F5 and F8 are the game's (practice's save and load), not the browser's reload.
  await page.evaluate(() => {
    window.velkStillHere = true;
    window.velkPrevented = [];
    window.addEventListener("keydown", (e) => {
      if (e.key === "F5" || e.key === "F8") window.velkPrevented.push(e.defaultPrevented);
    });
  });
  await press("F5");
  await press("F8");
  await page.waitForTimeout(300);
  const kept = await page.evaluate(() => ({ here: window.velkStillHere === true,
                                            prevented: window.velkPrevented }));
  check(kept.here && kept.prevented.length === 2 && kept.prevented.every((p) => p),
        `F5 and F8 do not reach the browser (still here: ${kept.here}, held back: ${kept.prevented})`);
  // The page losing the keyboard (another window in front) now pauses the game.
  await page.evaluate(() => { document.hasFocus = () => false; });
  const away = await waitForPicture(pausedOverGame, 5);
  await page.evaluate(() => { delete document.hasFocus; });
  check(pausedOverGame(away), "with Pause when away on, the page losing the keyboard pauses the game");

  // Quit (and Yes), from that menu, goes back to the title, where Z starts a new run. Up from
  // Resume is Quit, the last item.
  await press("ArrowUp");
  await press("z");
  await press("ArrowDown");
  await press("z");
  const titleAgain = await waitForPicture(hasTitle, 5);
  check(hasTitle(titleAgain), "Quit goes back to the title");
  await press("z");
  check(inPlay(await waitForPicture(inPlay, 5)), "Z on the title starts a new run after Quit");
  const keysText = await page.locator("#keys").innerText();
  check(["Esc", "P", "M", "Start", "A"].every((k) => keysText.includes(k)),
        "the page names the pause, mute and pad keys");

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
  await page.close();

  // ---- A phone: 390 x 844, touch, no keyboard -------------------------------------------
  const phone = await browser.newPage({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                        isMobile: true, deviceScaleFactor: 1 });
  await phone.goto(url);
  await phone.waitForFunction(() => window.Module && Module.velkFirstFrameMs !== undefined,
                              null, { timeout: 120000 });
  const phoneCanvas = phone.locator("#canvas");
  const scaledShot = async () => decodePng(await phone.screenshot({ clip: await phoneCanvas.boundingBox() }));
  let phoneTitle;
  for (const end = Date.now() + 30000; Date.now() < end;) {
    phoneTitle = await scaledShot();
    if (hasTitle(phoneTitle)) break;
    await phone.waitForTimeout(200);
  }
  const box = await phoneCanvas.boundingBox();
  const button = await phone.locator("#fullscreen").boundingBox();
  check(box.x >= 0 && box.x + box.width <= 390 && box.width >= 300 &&
        Math.abs(box.height - box.width * 0.75) <= 1,
        `the canvas fits the phone's width (${box.width.toFixed(0)} x ${box.height.toFixed(0)} at x ${box.x.toFixed(0)})`);
  check(hasTitle(phoneTitle), "the title shows on the phone, scaled down");
  check(button && button.x >= 0 && button.x + button.width <= 390 && button.y + button.height <= 844,
        `the Full screen button is on the phone's screen (${button ? `${button.x.toFixed(0)},${button.y.toFixed(0)}` : "none"})`);
  const labels = ["Left", "Right", "Jump", "Shoot", "Pause"];
  const shown = [];
  for (const label of labels) {
    const b = await phone.getByRole("button", { name: label, exact: true }).boundingBox();
    if (b && b.x >= 0 && b.x + b.width <= 390 && b.y + b.height <= 844) shown.push(label);
  }
  check(shown.length === labels.length, `the on-screen buttons are there (${shown.join(", ")})`);
  if (screenshotPath) {
    fs.writeFileSync(screenshotPath.replace(/(\.png)?$/, "-phone.png"), await phone.screenshot());
  }
  await phone.getByRole("button", { name: "Jump", exact: true }).tap();
  // At 1x again (a larger window), the picture is read as on the desktop.
  await phone.setViewportSize({ width: 1000, height: 1000 });
  await phone.waitForTimeout(300);
  const tapped = await (async () => {
    for (const end = Date.now() + 5000; ;) {
      const b = await phoneCanvas.boundingBox();
      const shot = decodePng(await phone.screenshot({ clip: { x: Math.round(b.x), y: Math.round(b.y), width: 640, height: 480 } }));
      if (inPlay(shot) || Date.now() > end) return inPlay(shot);
      await phone.waitForTimeout(200);
    }
  })();
  check(tapped, "a tap on Jump at the title starts the game");
  // Two fingers: one on Right, one on Jump, held together.
  const centre = async (label) => {
    const b = await phone.getByRole("button", { name: label, exact: true }).boundingBox();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  };
  const cdp = await phone.context().newCDPSession(phone);
  const right = await centre("Right");
  const jump = await centre("Jump");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ ...right, id: 1 }] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart",
                                                touchPoints: [{ ...right, id: 1 }, { ...jump, id: 2 }] });
  await phone.waitForTimeout(200);
  const held = await phone.evaluate(() => [...document.querySelectorAll("#touch .down")]
    .map((b) => b.getAttribute("aria-label")).sort().join(","));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await phone.waitForTimeout(100);
  const released = await phone.evaluate(() => document.querySelectorAll("#touch .down").length);
  check(held === "Jump,Right" && released === 0, `two fingers hold Right and Jump at once (held: ${held}; after: ${released})`);
  await phone.close();

  // ---- Opened from a file: what is wrong and what to do, not "Loading…" for ever ---------
  const local = await browser.newPage();
  await local.goto("file://" + path.resolve(site, "velkaronde.html"));
  const fatal = await local.locator("#fatal").innerText({ timeout: 10000 }).catch(() => "");
  check(/web server/.test(fatal) && (await local.locator("#status").innerText()) !== "Loading…",
        `opened from a file, the page says what to do ("${fatal.split("\n")[0]}")`);
  await local.close();
  // Served, but without its WebAssembly: the page says so instead of "Loading…".
  const broken = await browser.newPage();
  await broken.goto(url.replace("/velkaronde.html", "/broken/velkaronde.html"));
  const brokenText = await broken.locator("#fatal").innerText({ timeout: 30000 }).catch(() => "");
  check(/could not start/.test(brokenText) && /Reload/.test(brokenText),
        `a site without its .wasm: the page says so ("${brokenText.replace(/\n/g, " ").slice(0, 120)}")`);
  await broken.close();
} finally {
  await browser.close();
  server.close();
}
console.log(`browser: ${passed} passed, ${failed} failed` + (skipped ? `, ${skipped} skipped` : ""));
process.exit(failed === 0 ? 0 : 1);
