// The page in headless Chromium for bench/web.sh: start-up to the menu, level 40's frames, the
// tab's memory, every request the page made, and the sound: its latency term by term and the
// frames the audio worklet had to fill with silence (underruns) while the built-in player
// solves level 1 and plays level 40, on the isolated page (the mixer's own thread fills a
// ring) and on the plain one (the main thread sends chunks).
//   node bench/web-page.mjs URL RUNS [ISOLATED_URL]
// SJ_WEB_AUDIO_QUEUES: frames the sound's queue keeps, a comma list to compare (default: the
// page's own choice).
import { execFileSync } from 'node:child_process';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';

const [url, runsText, isolatedUrl] = process.argv.slice(2);
const runs = Number(runsText || 5);
// A Pixel 7's screen; SJ_WEB_DPR sets another pixel ratio (1 shows the cost of the CPU's own work).
const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: Number(process.env.SJ_WEB_DPR || 2.625),
                isMobile: true, hasTouch: true };
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--use-angle=swiftshader'] });

async function menuReached(page) {
  await page.waitForFunction(() => {
    if (!window.socketjam?.started) return false;
    const state = window.socketjam.dumpState();
    return state && state.ui.currState === 'MENU' && state.ui.buttons['Canvas/Menu(Clone)/Panel/Play'];
  }, null, { timeout: 180000, polling: 20 });
}

// Start-up: a fresh tab each time (the browser's cache is per context, so each run downloads).
const times = [];
const requests = new Map();
for (let run = 0; run < runs; ++run) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  page.on('request', (request) => requests.set(request.url(), request.resourceType()));
  const start = Date.now();
  await page.goto(url);
  await menuReached(page);
  times.push(Date.now() - start);
  await context.close();
}
times.sort((a, b) => a - b);
console.log(`start-up (navigation to the menu, ${phone.viewport.width} x ${phone.viewport.height} CSS px at ` +
            `${phone.deviceScaleFactor}x): best ${times[0]} ms, median ${times[Math.floor(times.length / 2)]} ms over ${runs} runs`);
console.log('requests: ' + [...requests.keys()].map((r) => r.replace(url, '')).join(', '));
const outside = [...requests.keys()].filter((r) => !r.startsWith(url) && !r.startsWith('data:'));
if (outside.length) console.log('FETCHED FROM OUTSIDE THE PAGE: ' + outside.join(', '));

// Level 40 played by the built-in player: frames and wall time while it plays.
const context = await browser.newContext(phone);
const page = await context.newPage();
await page.addInitScript(() => { window.socketjamRun = { args: ['--autoplay', '1', '--level', '40', '--seed', '1'] }; });
await page.goto(url);
await page.waitForFunction(() => window.socketjam?.started, null, { timeout: 180000 });
await page.waitForFunction(() => window.Module._sj_web_frames() > 60, null, { timeout: 180000 });
const sample = await page.evaluate(async () => {
  const gaps = [];
  let last = performance.now();
  const startFrames = window.Module._sj_web_frames();
  const start = last;
  while (window.socketjam.status === null && performance.now() - start < 20000) {
    await new Promise((resolve) => requestAnimationFrame(resolve));
    const now = performance.now();
    gaps.push(now - last);
    last = now;
  }
  return { frames: window.Module._sj_web_frames() - startFrames, ms: performance.now() - start, gaps,
           size: window.Module.sjCanvasSize };
});
sample.gaps.sort((a, b) => a - b);
const median = sample.gaps[Math.floor(sample.gaps.length / 2)];
const p95 = sample.gaps[Math.floor(sample.gaps.length * 0.95)];
console.log(`frames, level 40: ${(sample.ms / sample.frames).toFixed(1)} ms a frame over ${sample.frames} frames ` +
            `(${(sample.frames * 1000 / sample.ms).toFixed(1)} fps; median gap ${median.toFixed(1)} ms, 95th ${p95.toFixed(1)} ms; ` +
            `drawn at ${sample.size.drawn.join(' x ')} of ${sample.size.full.join(' x ')}, SwiftShader; the browser caps it at 60 fps)`);

// Memory of the tab while level 40 plays.
const heaps = await page.evaluate(() => ({ wasm: window.Module.HEAP8.buffer.byteLength,
                                           js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
let rendererKb = 0;
const ps = execFileSync('ps', ['-eo', 'rss=,args='], { encoding: 'utf8' });
for (const line of ps.split('\n')) {
  if (line.includes('--type=renderer') && line.includes('chromium')) rendererKb = Math.max(rendererKb, Number(line.trim().split(/\s+/)[0]));
}
console.log(`memory: wasm heap ${(heaps.wasm / 1048576).toFixed(1)} MB, JS heap ${(heaps.js / 1048576).toFixed(1)} MB, ` +
            `renderer process ${(rendererKb / 1024).toFixed(0)} MB resident`);
await context.close();

// The sound: a touch lets it start; then the built-in player plays the level to its end (or 20 s).
async function soundOf(address, level, queueFrames) {
  const soundContext = await browser.newContext(phone);
  const soundPage = await soundContext.newPage();
  const run = { args: ['--autoplay', '1', '--level', String(level), '--seed', '1'] };
  if (queueFrames) run.audioQueueFrames = queueFrames;
  await soundPage.addInitScript((options) => { window.socketjamRun = options; }, run);
  await soundPage.goto(address);
  await soundPage.waitForFunction(() => window.socketjam?.started, null, { timeout: 180000 });
  await soundPage.waitForFunction(() => window.Module._sj_web_frames() > 5, null, { timeout: 180000 });
  await soundPage.touchscreen.tap(5, 5);
  await soundPage.waitForFunction(() => window.Module.sjAudioLatency !== undefined, null, { timeout: 20000 });
  await soundPage.waitForFunction(() => window.socketjam.status !== null, null, { timeout: 20000 }).catch(() => {});
  const result = await soundPage.evaluate(() => ({ stats: window.Module.sjAudio?.stats, terms: window.Module.sjAudioTerms,
                                                   total: window.Module.sjAudioLatency, queueFrames: window.Module.sjAudio?.queueFrames,
                                                   startQueueFrames: window.Module.sjAudio?.startQueueFrames }));
  await soundContext.close();
  const ms = (s) => (s * 1000).toFixed(1);
  // Every frame since the sound began, the start's underruns (a page still loading) among them.
  const { played, underrun } = result.stats;
  return `${ms(result.total)} ms (${result.terms.mode} ${ms(result.terms.queue)} ms, kept from ${result.startQueueFrames} ` +
         `frames at the start to ${result.queueFrames} at the end, base ${ms(result.terms.base)} ms, output ` +
         `${ms(result.terms.output)} ms); ${underrun} frames of silence in ${played} played (${(played / 48000).toFixed(1)} s)`;
}
const queues = (process.env.SJ_WEB_AUDIO_QUEUES || '').split(',').filter(Boolean).map(Number);
for (const [what, address] of [['isolated page', isolatedUrl], ['plain page', url]]) {
  if (!address) continue;
  for (const queueFrames of queues.length ? queues : [0]) {
    for (const level of [1, 40]) {
      console.log(`sound, ${what}, level ${level}: ${await soundOf(address, level, queueFrames)}`);
    }
  }
}
await browser.close();
