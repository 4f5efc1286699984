// The web build in a real headless browser at a phone's size, played by touch: the first screen
// comes up in time, tutorial 1 is won with a press, drag and release (the kill and the win read
// from the game's trace on the console), the progress survives a reload, and the page going to
// the background and back pauses and resumes the game. Every step is photographed.
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, existsSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SKIP, chromium, puppeteerOrSkip, quietArgs, sandboxArgs } from './harness.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.WEBLINE_WEB_SITE || join(root, 'build', 'web');
const shots = join(process.env.WEBLINE_SCREENSHOT_DIR || join(root, 'build', 'screenshots'), 'web');
// The first screen's budget from a cold cache, served locally.
const FIRST_SCREEN_MS = Number(process.env.WEBLINE_WEB_FIRST_SCREEN_MS || 3000);
const puppeteer = await puppeteerOrSkip();
if (!existsSync(join(site, 'index.wasm'))) {
  console.log(`skipped: no web build in ${site} (make web)`);
  process.exit(SKIP);
}

const profile = mkdtempSync(join(tmpdir(), 'webline-web-'));
let server, browser, page, base;
const trace = [];  // every trace line the page wrote, parsed
const consoleLines = [];

before(async () => {
  mkdirSync(shots, { recursive: true });
  server = spawn('python3', [join(root, 'scripts', 'web_serve.py'), '--port', '0', '--dir', site],
                 { env: { ...process.env, WEBLINE_SERVE_QUIET: '1' } });
  base = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/(http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    server.stderr.on('data', (d) => { out += d; });
    server.on('exit', (code) => reject(new Error('the server stopped: ' + code + ' ' + out)));
  });
  // A profile of its own: a cold cache, and the page's storage kept across the reload below.
  browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile,
    args: [...sandboxArgs, ...quietArgs, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
  });
  page = await browser.newPage();
  await page.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  });
  page.on('console', (m) => {
    const text = m.text();
    consoleLines.push(text);
    const at = text.indexOf('webline-trace: ');
    if (at >= 0) trace.push(JSON.parse(text.slice(at + 'webline-trace: '.length)));
  });
  page.on('pageerror', (e) => consoleLines.push('pageerror: ' + e.message));
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  rmSync(profile, { recursive: true, force: true });
});

async function photo(name) {
  await page.screenshot({ path: join(shots, name + '.png') });
}

// Waits until a trace line (from `from` on) satisfies `pred`; returns it.
async function traced(pred, what, from = 0, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const hit = trace.slice(from).find(pred);
    if (hit) return hit;
    if (Date.now() > end) {
      throw new Error(`no ${what} in the trace within ${ms} ms; last lines:\n` +
        trace.slice(-15).map((l) => JSON.stringify(l)).join('\n') + '\nconsole:\n' + consoleLines.slice(-15).join('\n'));
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// A point of the canvas in screen fractions (0..1, y down) as page coordinates.
async function at(x, y) {
  const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
  return { x: r[0] + x * r[2], y: r[1] + y * r[3] };
}

async function touch(kind, x, y) {
  const p = await at(x, y);
  if (kind === 'down') await page.touchscreen.touchStart(p.x, p.y);
  else if (kind === 'move') await page.touchscreen.touchMove(p.x, p.y);
  else await page.touchscreen.touchEnd();
}

async function tap(x, y) {
  await touch('down', x, y);
  await new Promise((r) => setTimeout(r, 60));
  await touch('up', x, y);
}

// The committed winning line of tutorial 1: after "Play", a press, a drag and a release.
const solution = readFileSync(join(root, 'content', 'levels', 'solutions', 'tutorial1.jsonl'), 'utf8')
  .trim().split('\n').map((l) => JSON.parse(l)).filter((a) => a.pointer);
// Where the buttons sit, in screen fractions of the 540x960 layout (y down): the first run's
// "tap to start" and the home screen's Play.
const TAP_TO_START = { x: 0.5, y: 0.77 };
const HOME_PLAY = { x: 0.5, y: 0.72 };
const shown = (name) => (l) => l.kind === 'screen' && l.name === name && l.action === 'show';

const isLevelStart = (l) => l.kind === 'event' && l.name === 'PlayGame';
const isWin = (l) => l.kind === 'screen' && l.action === 'show' && /^Popup(Win|TutorialComplete)$/.test(l.name);

test('the web build plays by touch, keeps progress and pauses in the background', async () => {
  const started = Date.now();
  await page.goto(base + '?trace=1', { waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('status').style.display === 'none', { timeout: 30000 });
  const firstScreenMs = Date.now() - started;
  console.log(`first screen ${firstScreenMs} ms after navigation (budget ${FIRST_SCREEN_MS} ms)`);
  await new Promise((r) => setTimeout(r, 500));
  await photo('1-first-screen');
  assert.ok(firstScreenMs < FIRST_SCREEN_MS, `the first screen took ${firstScreenMs} ms`);

  // Tutorial 1 by touch.
  await traced(shown('TutorialCanvas'), 'the first run\'s tutorial screen');
  await new Promise((r) => setTimeout(r, 300));
  let mark = trace.length;
  await tap(TAP_TO_START.x, TAP_TO_START.y);
  await traced(isLevelStart, 'level start after tapping to start', mark);
  await new Promise((r) => setTimeout(r, 300));
  await photo('2-tutorial-1');
  mark = trace.length;
  // The script's points are y up; the page's are y down.
  const [down, move, up] = solution.map((a) => ({ x: a.x, y: 1 - a.y }));
  await touch('down', down.x, down.y);
  for (let i = 1; i <= 6; i++) {
    await touch('move', down.x + (move.x - down.x) * i / 6, down.y + (move.y - down.y) * i / 6);
    await new Promise((r) => setTimeout(r, 16));
  }
  await photo('3-aiming');
  await touch('up', up.x, up.y);
  const kill = await traced((l) => l.kind === 'kill', 'kill', mark);
  await photo('4-kill');
  await traced(isWin, 'win', mark);
  await new Promise((r) => setTimeout(r, 800));
  await photo('5-won');
  console.log('kill:', JSON.stringify(kill));

  // The progress is in the page's storage: after a reload the game opens on the home screen (a
  // returning player's), and Play goes on past tutorial 1.
  mark = trace.length;
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => document.getElementById('status').style.display === 'none', { timeout: 30000 });
  await traced((l) => l.kind === 'screen' && l.action === 'show' && /Canvas$/.test(l.name), 'a screen after the reload', mark);
  const opened = trace.slice(mark).find((l) => l.kind === 'screen' && l.action === 'show');
  assert.equal(opened.name, 'HomeCanvas', 'the reloaded game did not open on the home screen');
  await new Promise((r) => setTimeout(r, 500));
  await photo('6-reloaded');
  mark = trace.length;
  await tap(HOME_PLAY.x, HOME_PLAY.y);
  await traced(isLevelStart, 'level start after the reload', mark);
  assert.ok(!trace.slice(mark).some(shown('TutorialCanvas')), 'the reloaded game showed the first run\'s tutorial again');
  await new Promise((r) => setTimeout(r, 300));
  await photo('7-next-level');

  // To the background and back.
  mark = trace.length;
  const other = await browser.newPage();
  await other.bringToFront();
  let hidden = await page.evaluate(() => document.visibilityState);
  if (hidden !== 'hidden') {
    // Some headless builds keep every tab visible; the page is then told it was hidden.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }
  await traced((l) => l.kind === 'app' && l.state === 'pause', 'pause', mark);
  await new Promise((r) => setTimeout(r, 300));
  await page.bringToFront();
  await other.close();
  if (hidden !== 'hidden') {
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }
  await traced((l) => l.kind === 'app' && l.state === 'resume', 'resume', mark);
  await new Promise((r) => setTimeout(r, 500));
  await photo('8-resumed');
  const errors = consoleLines.filter((l) => l.startsWith('pageerror') || l.includes('Aborted'));
  assert.deepEqual(errors, []);
});
