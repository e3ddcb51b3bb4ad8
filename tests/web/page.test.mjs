// The page played in Debian's Chromium (headless, WebGL 2 on SwiftShader) through
// playwright-core: loading, the menu drawn, level 1 solved by real touch events, progress kept
// across reloads, a fresh start after the stored value is deleted, a hidden page pausing, and
// one input script ending in the same state in the page as in the native headless game.
//
//   SJ_WEB_URL            where the page is served (tests/web/run.sh starts the servers)
//   SJ_WEB_ISOLATED_URL   where it is served cross-origin isolated (the build with threads)
//   SJ_NATIVE_GAME  the native program, for the script run headless
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const url = process.env.SJ_WEB_URL;
const isolatedUrl = process.env.SJ_WEB_ISOLATED_URL;
const nativeGame = process.env.SJ_NATIVE_GAME;
const here = new URL('.', import.meta.url).pathname;
const settingsKey = '/socketjam/settings.db';
// A phone-shaped page: portrait, touch, more pixels than CSS pixels.
const phone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };

let browser;
before(async () => {
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--use-angle=swiftshader'] });
});
after(async () => {
  await browser?.close();
});

// A page that records every console error and uncaught exception.
async function open(context, run) {
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  if (run) await page.addInitScript((options) => { window.socketjamRun = options; }, run);
  return page;
}

async function load(page, address = url) {
  await page.goto(address);
  await page.waitForFunction(() => window.socketjam?.started, null, { timeout: 120000 });
}

const dump = (page) => page.evaluate(() => window.socketjam.dumpState());
const framesRun = (page) => page.evaluate(() => window.Module._sj_web_frames());

// Waits (frames running) until the state dump satisfies `check`.
async function waitForState(page, check, what, timeout = 90000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page);
    if (last && check(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last state: ${JSON.stringify(last?.ui ?? last)}`);
}

// Lets `count` frames run.
async function waitFrames(page, count) {
  const target = (await framesRun(page)) + count;
  await page.waitForFunction((n) => window.Module._sj_web_frames() >= n, target, { timeout: 60000 });
}

// The canvas pixel at a share of its width and height, from a screenshot of the page.
async function pixelAt(page, sx, sy) {
  const png = await page.screenshot();
  return page.evaluate(async ({ data, sx, sy }) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const [r, g, b] = context.getImageData(Math.floor(sx * image.width), Math.floor(sy * image.height), 1, 1).data;
    return { r, g, b };
  }, { data: png.toString('base64'), sx, sy });
}

// A finger on the touch screen: down, moved in steps with frames between them, up. Each is a
// real touch event of the browser's (CDP Input.dispatchTouchEvent), not a script command.
async function drag(page, cdp, from, to) {
  const touch = (type, at) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y, id: 1 }],
  });
  await touch('touchStart', from);
  await waitFrames(page, 2);
  const steps = 8;
  for (let i = 1; i <= steps; ++i) {
    await touch('touchMove', { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
    await waitFrames(page, 1);
  }
  await waitFrames(page, 2);
  await touch('touchEnd', to);
  await waitFrames(page, 3);
}

// Level 1 on the 360 x 640 page, in CSS pixels: sockets 1 (free), 3 (blue, holding the purple
// plug) and 4 (purple, holding the blue plug), the same three moves as the won-level script.
const level1 = {
  play: { x: 180, y: 487 },
  socket1: { x: 125, y: 427 },
  socket3: { x: 238, y: 421 },
  socket4: { x: 119, y: 472 },
  next: { x: 180, y: 520 },
};

test('the page plays by touch and keeps its progress across reloads', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context, { args: ['--seed', '7'] });
  const fetched = [];
  page.on('request', (request) => fetched.push(request.url()));
  const analytics = [];
  page.on('console', (message) => {
    if (message.text().startsWith('analytics: ')) analytics.push(JSON.parse(message.text().slice(11)).name);
  });
  await load(page);

  // The menu: Play is drawn where it belongs, green on the cream background.
  await waitForState(page, (s) => s.ui.currState === 'MENU' && s.ui.buttons['Canvas/Menu(Clone)/Panel/Play'], 'the menu');
  await waitFrames(page, 5);
  const play = await pixelAt(page, 0.5, 0.76);
  assert.ok(play.g > play.r + 60 && play.g > play.b + 30, `Play is not green: ${JSON.stringify(play)}`);
  const sky = await pixelAt(page, 0.5, 0.03);
  assert.ok(sky.r > 200 && sky.g > 190 && sky.b > 170, `the background is not cream: ${JSON.stringify(sky)}`);
  // The canvas fills the page at the device pixel ratio (the game may draw at a share of it,
  // the same share both ways), and follows a rotation.
  const canvasSize = () => page.evaluate(() => ({ ...window.Module.sjCanvasSize, css: [innerWidth, innerHeight] }));
  const portrait = await canvasSize();
  assert.deepEqual(portrait.full, [540, 960]);
  assert.ok(Math.abs(portrait.drawn[0] / 540 - portrait.drawn[1] / 960) < 0.01, JSON.stringify(portrait));
  await page.setViewportSize({ width: 640, height: 360 });
  await waitFrames(page, 2);
  assert.deepEqual((await canvasSize()).full, [960, 540]);
  await page.setViewportSize(phone.viewport);
  await waitFrames(page, 2);
  assert.deepEqual((await canvasSize()).full, [540, 960]);

  // Play and the three moves, by finger.
  await page.touchscreen.tap(level1.play.x, level1.play.y);
  await waitForState(page, (s) => s.ui.currState === 'INGAME' && s.board?.plugs?.length === 4, 'level 1 on screen');
  await waitFrames(page, 30);
  const cdp = await context.newCDPSession(page);
  await drag(page, cdp, level1.socket3, level1.socket1);
  await drag(page, cdp, level1.socket4, level1.socket3);
  await drag(page, cdp, level1.socket1, level1.socket4);
  const won = await waitForState(page, (s) => s.board.solved === true, 'the board solved');
  assert.equal(won.gameManager.fields.TotalMoves ?? 3, 3);

  // Next pays the board's coins; then the progress is saved.
  await waitForState(page, (s) => s.ui.currState === 'RESULT' && s.ui.buttons['Canvas/Result(Clone)/Panel/Next'], 'the result');
  await waitFrames(page, 40);
  await page.touchscreen.tap(level1.next.x, level1.next.y);
  // The coins fly in one by one; the next level slides in once they all landed.
  const paid = await waitForState(page, (s) => s.ui.currState === 'INGAME' && s.store.record?.latestLevel === 2, 'the coins paid');
  const coins = paid.store.record.money;
  assert.ok(coins > 100, `no coins were paid: ${coins}`);
  // Analytics went to the console and to their bounded value in storage.
  assert.deepEqual(analytics.slice(0, 3), ['button_click', 'level_start', 'level_end']);
  const kept = await page.evaluate(() => window.localStorage.getItem('/socketjam/analytics.jsonl'));
  assert.deepEqual(kept.trim().split('\n').map((line) => JSON.parse(line).name), analytics);

  // A reload shows the coins and the level where they were.
  await page.reload();
  await page.waitForFunction(() => window.socketjam?.started, null, { timeout: 120000 });
  const menu = await waitForState(page, (s) => s.ui.currState === 'MENU' && s.ui.labels['Canvas/Menu(Clone)/Panel/CoinBar/Coin'], 'the menu after the reload');
  assert.equal(menu.ui.labels['Canvas/Menu(Clone)/Panel/CoinBar/Coin'], String(coins));
  assert.equal(menu.ui.labels['Canvas/Menu(Clone)/Panel/LevelRibbon/Level'], 'Level 2');

  // Without the stored value the game starts fresh, and says nothing is wrong.
  await page.evaluate((key) => window.localStorage.removeItem(key), settingsKey);
  await page.reload();
  await page.waitForFunction(() => window.socketjam?.started, null, { timeout: 120000 });
  const fresh = await waitForState(page, (s) => s.ui.currState === 'MENU' && s.ui.labels['Canvas/Menu(Clone)/Panel/CoinBar/Coin'], 'the fresh menu');
  assert.equal(fresh.ui.labels['Canvas/Menu(Clone)/Panel/CoinBar/Coin'], '100');
  assert.equal(fresh.ui.labels['Canvas/Menu(Clone)/Panel/LevelRibbon/Level'], 'Level 1');

  assert.deepEqual(page.problems, []);
  // Everything came from the page's own folder.
  assert.deepEqual(fetched.filter((address) => !address.startsWith(url)), []);
  await context.close();
});

test('a corrupt stored value is kept aside and the game starts fresh', async () => {
  const context = await browser.newContext(phone);
  const broken = '{"socketjam-settings":1,"values":[["coins",';
  // Stored before the page's own scripts run, as a tab closed by a faulty browser might leave it.
  await context.addInitScript(({ key, value }) => {
    if (!window.sessionStorage.getItem('seeded')) {
      window.localStorage.setItem(key, value);
      window.sessionStorage.setItem('seeded', 'yes');
    }
  }, { key: settingsKey, value: broken });
  const page = await open(context, { args: ['--seed', '7'] });
  await load(page);
  const fresh = await waitForState(page, (s) => s.ui.currState === 'MENU' && s.ui.labels['Canvas/Menu(Clone)/Panel/CoinBar/Coin'], 'the menu');
  assert.equal(fresh.ui.labels['Canvas/Menu(Clone)/Panel/CoinBar/Coin'], '100');
  const kept = await page.evaluate((key) => window.localStorage.getItem(key + '.corrupt-1'), settingsKey);
  assert.equal(kept, broken);
  // The one error is the store saying what it did; the fresh store is saved under the old key.
  assert.equal(page.problems.length, 1, page.problems.join('\n'));
  assert.match(page.problems[0], /corrupt-1/);
  // Moved, not copied: the broken text is no longer where the store reads.
  assert.notEqual(await page.evaluate((key) => window.localStorage.getItem(key), settingsKey), broken);
  await context.close();
});

test('a hidden page stops its frames and its sound, and goes on when shown', async () => {
  const context = await browser.newContext(phone);
  const page = await open(context, { args: ['--seed', '7'] });
  await load(page);
  await waitForState(page, (s) => s.ui.currState === 'MENU', 'the menu');
  await page.touchscreen.tap(20, 20);  // a gesture: the sound may start
  await waitFrames(page, 3);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);  // a frame already under way may finish
  const stoppedAt = await framesRun(page);
  await page.waitForTimeout(1500);
  assert.equal(await framesRun(page), stoppedAt, 'frames ran while the page was hidden');
  assert.equal(await page.evaluate(() => window.Module.sjAudio?.context.state), 'suspended');
  await setHidden(false);
  await waitFrames(page, 5);
  await page.waitForFunction(() => window.Module.sjAudio?.context.state === 'running', null, { timeout: 10000 });
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The sound goes through the audio worklet node: fed from the mixer's own thread through a ring
// in shared memory where the page is isolated, else by the main thread through the node's port;
// a browser without worklets gets the script processor. After a plug is connected on level 1
// the node has played frames that are not silent, and the worklet counts the frames it had to
// fill with silence.
const soundPaths = [
  { page: 'a cross-origin isolated page', address: () => isolatedUrl, program: 'socketjam-threads', mode: 'ring',
    term: 'ring from the mixer thread' },
  { page: 'a page not isolated', address: () => url, program: 'socketjam', mode: 'queue',
    term: 'queue from the main thread' },
  { page: 'a browser without audio worklets', address: () => isolatedUrl, program: 'socketjam', mode: 'script',
    term: 'script processor block', take: () => { delete window.AudioWorkletNode; } },
  // The ring's thread stops before the script processor pulls the mix on the main thread.
  { page: 'an isolated page whose worklet does not load', address: () => isolatedUrl, program: 'socketjam-threads',
    mode: 'script', term: 'script processor block',
    take: () => { AudioWorklet.prototype.addModule = () => Promise.reject(new Error('blocked')); } },
];
for (const path of soundPaths) {
  test(`on ${path.page} the sound plays through the ${path.mode === 'script' ? 'script processor' : 'audio worklet'} (${path.mode})`, async () => {
    const context = await browser.newContext(phone);
    if (path.take) await context.addInitScript(path.take);
    const page = await open(context, { args: ['--seed', '7'] });
    const lines = [];
    page.on('console', (message) => {
      if (message.text().startsWith('audio: playing')) lines.push(message.text());
    });
    await load(page, path.address());
    assert.equal(await page.evaluate(() => window.socketjam.program), path.program);
    await waitForState(page, (s) => s.ui.currState === 'MENU' && s.ui.buttons['Canvas/Menu(Clone)/Panel/Play'], 'the menu');
    await waitFrames(page, 5);
    await page.touchscreen.tap(level1.play.x, level1.play.y);  // the gesture that starts the sound
    await waitForState(page, (s) => s.ui.currState === 'INGAME' && s.board?.plugs?.length === 4, 'level 1 on screen');
    await waitFrames(page, 30);
    const stats = () => page.evaluate(() => window.Module.sjAudio?.stats ?? null);
    const before = await stats();
    assert.equal(await page.evaluate(() => window.Module.sjAudio.mode), path.mode);
    const cdp = await context.newCDPSession(page);
    await drag(page, cdp, level1.socket3, level1.socket1);
    await waitForState(page, (s) => s.board.movesMade >= 1, 'the plug moved');
    await page.waitForFunction((played) => window.Module.sjAudio.stats.played >= played + 24000, before?.played ?? 0,
                               { timeout: 30000 });
    const after = await stats();
    assert.ok(after.audible > (before?.audible ?? 0), `nothing audible after the connect: ${JSON.stringify({ before, after })}`);
    if (path.mode === 'script') {
      assert.equal(after.underrun, null);
    } else {
      assert.ok(Number.isInteger(after.underrun) && after.underrun >= 0 && after.underrun <= after.played, JSON.stringify(after));
    }
    // The console's line names the queue's term, and the figure is the sum of its terms.
    await page.waitForFunction(() => window.Module.sjAudioLatency !== undefined, null, { timeout: 10000 });
    const terms = await page.evaluate(() => ({ ...window.Module.sjAudioTerms, total: window.Module.sjAudioLatency }));
    assert.equal(terms.mode, path.mode);
    assert.ok(Math.abs(terms.total - (terms.queue + terms.base + terms.output)) < 1e-9, JSON.stringify(terms));
    assert.ok(terms.queue > 0, JSON.stringify(terms));
    // Said once, and again should an underrun have deepened the queue since.
    assert.ok(lines.length >= 1 && lines.every((line) => line.includes(path.term)), lines.join('\n'));
    assert.ok(lines.at(-1).includes(`${(terms.total * 1000).toFixed(1)} ms to the speaker`), `${lines.at(-1)} ${JSON.stringify(terms)}`);
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('the browser\'s back and the Escape key are the game\'s back key', async () => {
  // A small canvas: what counts here is the key, and the menu settles sooner.
  const context = await browser.newContext({ ...phone, viewport: { width: 144, height: 256 }, deviceScaleFactor: 1 });
  const page = await open(context, { args: ['--seed', '7'] });
  await load(page);
  // The menu takes the back key once its opening switch is done: its buttons are shown and the
  // input blocker is down. (The state reads MENU from the first frame, all through the loading
  // screen, since that is where the game starts; a back key then is rightly dropped.)
  await waitForState(page, (s) => s.ui.buttons['Canvas/Menu(Clone)/Panel/Play'] !== undefined && !s.ui.inputBlocker,
                     'the menu');
  // Back on the menu asks to leave; back on the question goes back to the menu.
  await page.evaluate(() => history.back());
  await waitForState(page, (s) => s.ui.currState === 'LEAVE' && !s.ui.inputBlocker, 'the leave question after the back button');
  await page.keyboard.press('Escape');
  // The switch back to the menu sets the state and lowers the blocker in one frame.
  await waitForState(page, (s) => s.ui.currState === 'MENU' && !s.ui.inputBlocker, 'the menu after Escape');
  // The page still has its own history entry to go back from.
  await page.evaluate(() => history.back());
  await waitForState(page, (s) => s.ui.currState === 'LEAVE', 'the leave question after a second back');
  assert.equal(new URL(page.url()).pathname, new URL(url).pathname);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// What a device lacks, taken away before the page's scripts run, and what the page says then.
const missing = [
  {
    what: 'WebGL 2',
    message: /needs WebGL 2/,
    take: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    },
  },
  {
    what: 'WebAssembly tail calls',
    message: /needs a newer browser/,
    take: () => { WebAssembly.validate = () => false; },
  },
];
for (const { what, message, take } of missing) {
  test(`without ${what} the page says so and downloads nothing of the game`, async () => {
    const context = await browser.newContext(phone);
    await context.addInitScript(take);
    const page = await open(context);
    const fetched = [];
    page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
    await page.goto(url);
    await page.waitForSelector('#failure:not([hidden])');
    assert.match(await page.textContent('#failure'), message);
    assert.ok(await page.isHidden('#loading'));
    assert.ok(!fetched.some((path) => path.endsWith('.wasm') || path.endsWith('.data')), fetched.join(' '));
    assert.deepEqual(page.problems, []);
    await context.close();
  });
}

test('an input script ends in the same state in the page as headless', async () => {
  const script = readFileSync(join(here, 'level1.script'), 'utf8');
  const folder = mkdtempSync(join(tmpdir(), 'sj-web-'));
  try {
    execFileSync(nativeGame, ['--headless', '--seed', '7', '--data-dir', join(folder, 'data'), '--script',
      join(here, 'level1.script'), '--dump-state', join(folder, 'native.json')], { stdio: 'pipe' });
    const native = JSON.parse(readFileSync(join(folder, 'native.json'), 'utf8'));

    // A small canvas: the run is the same at any size, and SwiftShader draws it quickly.
    const context = await browser.newContext({ ...phone, viewport: { width: 144, height: 256 }, deviceScaleFactor: 1 });
    const page = await open(context, {
      args: ['--seed', '7', '--script', '/run/level1.script', '--dump-state', '/run/state.json'],
      files: { '/run/level1.script': script },
    });
    await load(page);
    await page.waitForFunction(() => window.socketjam.status !== null, null, { timeout: 240000 });
    assert.equal(await page.evaluate(() => window.socketjam.status), 0);
    // The run is over: its sound too.
    assert.equal(await page.evaluate(() => window.Module.sjAudio), null);
    const inPage = JSON.parse(await page.evaluate(() => window.Module.FS.readFile('/run/state.json', { encoding: 'utf8' })));
    assert.deepEqual(inPage, native);
    assert.deepEqual(page.problems, []);
    await context.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
