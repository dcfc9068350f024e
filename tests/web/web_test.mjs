// The web page in headless Chromium, served from 127.0.0.1 only: the demo's
// walkthrough played through the page to the ending, the reference screenshots taken
// in the page and compared with the Linux ones, "Continue" after a reload restoring
// the inventory and the solved puzzles from IndexedDB, and the time from loading the
// page to a title that can be tapped (printed for the benchmark report).
//
// Run by scripts/web-test.sh, which builds the page and passes, in the environment:
//   ESCAPE_WEB_SITE   the built page (build/web/site)
//   ESCAPE_WEB_OUT    a folder for the scripts, the screenshots and the failures
//   ESCAPE_SCREEN_REFS the screen_refs tool of a Linux build
//   CHROMIUM          the browser (default /usr/bin/chromium)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const root = path.resolve(import.meta.dirname, '../..');
const site = process.env.ESCAPE_WEB_SITE ?? path.join(root, 'build/web/site');
const out = process.env.ESCAPE_WEB_OUT ?? path.join(root, 'build/web/test');
const screenRefs = process.env.ESCAPE_SCREEN_REFS ?? path.join(root, 'build/test/tools/screen_refs');
const references = path.join(root, 'tests/data/references/9x16');
// The phone the pictures are compared at: the references' 9:16 size, one pixel a
// CSS pixel. The game's own checks run at a phone's real device pixel ratio below.
const phone = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// A script's steps run on the game's virtual clock; the page's wall time for the
// whole walkthrough is a minute or two on a slow machine.
const scriptTimeoutMs = 15 * 60 * 1000;

let server, origin, browser;
// Chromium refuses to start as root with its sandbox on; anyone else keeps it.
const sandbox = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
const scripts = new Map();  // path on the server -> text

before(async () => {
  fs.mkdirSync(out, { recursive: true });
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain' };
  server = createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (scripts.has(url.pathname)) {
      res.writeHead(200, { 'content-type': 'text/plain; charset=utf-8' });
      res.end(scripts.get(url.pathname));
      return;
    }
    const file = path.join(site, path.normalize(url.pathname === '/' ? '/index.html' : url.pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    protocolTimeout: scriptTimeoutMs,
    args: [...sandbox, '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required',
           '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page of its own (its own IndexedDB), its console kept for the failure message.
async function openPage(context, viewport = phone) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return { page, log };
}

function tail(log) { return log.slice(-15).join('\n'); }

// Loads the page playing `script` and waits until the script has run.
async function play(page, log, name, script, query = '') {
  scripts.set(`/scripts/${name}.txt`, script);
  await page.goto(`${origin}/?script=/scripts/${name}.txt${query}`);
  await page.waitForFunction(() => window.Module?.escapeScript && Module.escapeScript.state !== 'running',
                             { timeout: scriptTimeoutMs, polling: 250 });
  const state = await page.evaluate(() => Module.escapeScript);
  assert.equal(state.state, 'passed', `${name}: ${state.message}\n${tail(log)}`);
  return state;
}

// The saves are copied to IndexedDB after each write; waits for the copies to settle.
async function savesSettled(page) {
  await page.waitForFunction(() => (Module.escapeSaved ?? 0) > 0, { timeout: 30000 });
  let last = -1;
  for (;;) {
    const n = await page.evaluate(() => Module.escapeSaved);
    if (n === last) return;
    last = n;
    await new Promise((r) => setTimeout(r, 300));
  }
}

function progressFile(page) {
  return page.evaluate(() => {
    const name = FS.readdir('/data').find((f) => /^SaveData_(?!System).*\.json$/.test(f));
    return name ? FS.readFile('/data/' + name, { encoding: 'utf8' }) : null;
  });
}

const walkthrough = fs.readFileSync(path.join(root, 'tests/data/demo/walkthrough.txt'), 'utf8');

test('the walkthrough plays through the page to the ending', async () => {
  const context = await browser.createBrowserContext();
  // A phone's own pixel ratio: the canvas draws at the device's pixels.
  const { page, log } = await openPage(context, { ...phone, width: 412, height: 915, deviceScaleFactor: 2 });
  const state = await play(page, log, 'walkthrough', walkthrough + '\nexpect progress clear GameClear\n');
  assert.ok(state.total > 100);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: [c.clientWidth, c.clientHeight],
             scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight] };
  });
  assert.deepEqual(canvas.css, [412, 915], 'the canvas fills the page');
  assert.deepEqual([canvas.width, canvas.height], [412 * 2, 915 * 2], 'the canvas draws at device pixels');
  assert.deepEqual(canvas.scroll, [412, 915], 'nothing to scroll');
  await page.screenshot({ path: path.join(out, 'walkthrough-ending.png') });
  await context.close();
});

// The screenshot steps' pictures, out of the page's file system into `dir`.
async function takeShots(page, dir) {
  const shots = await page.evaluate(() => FS.readdir('/shots').filter((f) => f.endsWith('.png')).map((f) => {
    const bytes = FS.readFile('/shots/' + f);
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return [f, btoa(s)];
  }));
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, b64] of shots) fs.writeFileSync(path.join(dir, name), Buffer.from(b64, 'base64'));
  return shots.map(([name]) => name);
}

// screen_refs compare of the shots in `dir` with the references of the same names.
function compareShots(dir, name, options) {
  const refs = path.join(out, name + '-references');
  fs.rmSync(refs, { recursive: true, force: true });
  fs.mkdirSync(refs, { recursive: true });
  for (const f of fs.readdirSync(dir)) fs.copyFileSync(path.join(references, f), path.join(refs, f));
  const failures = path.join(out, name + '-failures');
  fs.rmSync(failures, { recursive: true, force: true });
  try {
    execFileSync(screenRefs, ['compare', refs, dir, failures, '--scale', '3', '--levels', '32', ...options],
                 { encoding: 'utf8', stdio: 'pipe' });
  } catch (e) {
    assert.fail(`${name}: screens differ from the Linux references (pictures in ${failures}):\n${e.stdout}${e.stderr}`);
  }
}

function referenceScript() {
  const scriptFile = path.join(out, 'references.txt');
  execFileSync('python3', [path.join(root, 'tests/data/demo/make_references.py'),
                           path.join(root, 'content/Scenes/Main.scene.json'), path.join(root, 'tests/data/demo/walkthrough.txt'),
                           scriptFile, path.join(out, 'references-list.txt')]);
  return fs.readFileSync(scriptFile, 'utf8');
}

// Drawn as the Linux references are (SDL's software renderer), every screen of them
// matches within the Linux suite's own tolerance.
test('every reference screen drawn in the page matches the Linux one', async () => {
  const context = await browser.createBrowserContext();
  const { page, log } = await openPage(context);
  await play(page, log, 'references', referenceScript(), '&ads=adtime=1000,autoclose&renderer=software');
  const dir = path.join(out, 'shots-software');
  const names = await takeShots(page, dir);
  const wanted = fs.readdirSync(references).filter((f) => f.endsWith('.png'));
  assert.deepEqual(names.sort(), wanted.sort());
  compareShots(dir, 'software', ['--tolerance', '24', '--allow', '0.0005']);
  await context.close();
});

// Drawn with WebGL, as players see it: the title, a room and a close-up view. WebGL
// places and filters scaled pictures at fractions of a pixel where the software
// renderer rounds, so their edges differ: a wider tolerance, one pixel of spread and
// 1 % of the pixels; a missing or misplaced picture or label is still far beyond.
test('the title, a room and a close-up drawn with WebGL match the Linux ones', async () => {
  const script = referenceScript();
  const cut = script.indexOf('screenshot view-DeskView.png');
  assert.ok(cut > 0);
  const context = await browser.createBrowserContext();
  const { page, log } = await openPage(context);
  await play(page, log, 'webgl', script.slice(0, script.indexOf('\n', cut) + 1), '&ads=adtime=1000,autoclose');
  const dir = path.join(out, 'shots-webgl');
  assert.deepEqual((await takeShots(page, dir)).sort(), ['room-0.png', 'title.png', 'view-DeskView.png']);
  compareShots(dir, 'webgl', ['--tolerance', '48', '--spread', '1', '--allow', '0.01']);
  await context.close();
});

test('Continue after a reload restores the inventory and the solved puzzles', async () => {
  // Moves 1 to 3: the lamp lit (not kept: it is no step of progress), the drawer's
  // lock solved, the cutter taken.
  const cut = walkthrough.indexOf('# == move 4');
  assert.ok(cut > 0);
  const context = await browser.createBrowserContext();
  const { page, log } = await openPage(context);
  await play(page, log, 'first-moves', walkthrough.slice(0, cut), '&keeplog');
  await savesSettled(page);
  // Every save went through the whole safe sequence in the browser's file system.
  assert.ok(log.some((l) => l.includes('セーブ')), 'the game\'s log is on and saw the saves');
  assert.deepEqual(log.filter((l) => /not saved|not safely|IndexedDB/.test(l)), []);
  const before = JSON.parse(await progressFile(page));
  assert.deepEqual(before.inventory, ['Cutter']);
  assert.ok(before.clear.includes('DrawerLockView'));

  // The same page again: its files come back from IndexedDB.
  await play(page, log, 'continue', [
    'wait 1000', 'tap UI/Title/Continue', 'wait 6000', 'expect active UI/Game', 'expect hidden FadeUI/FadePanel',
    'expect progress inventory Cutter', 'expect progress clear DrawerLockView',
    // The cutter is in the inventory's first slot; the solved drawer stands open, and
    // a tap closes it.
    'tapsprite Cutter UI/Game/Inventory', 'wait 300', 'expect visible UI/Game/Inventory/Frame_0/Slot_0/SelectLine',
    'tap Object2D/RoomParent_NotMove/Room_0/Background/Desk', 'wait 700',
    'expect visible Object2D/RoomParent_NotMove/Room_0/Views/DeskView/Drawer/Drawer_Open',
    'tap Object2D/RoomParent_NotMove/Room_0/Views/DeskView/Drawer', 'wait 500',
    'expect hidden Object2D/RoomParent_NotMove/Room_0/Views/DeskView/Drawer/Drawer_Open',
  ].join('\n'));
  assert.deepEqual(JSON.parse(await progressFile(page)), before);
  await context.close();
});

test('start-up: page load to a title that can be tapped', async () => {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(context);
  const runs = [];
  for (let i = 0; i < 3; ++i) {
    await page.goto(origin + '/');
    await page.waitForFunction(() => window.Module?.escapeTimes?.titleTappable, { timeout: 60000 });
    runs.push(await page.evaluate(() => ({ drawn: Module.escapeTimes.titleDrawn, tappable: Module.escapeTimes.titleTappable })));
  }
  // The title left still: the browser runs every frame, and none is drawn.
  const frames = () => page.evaluate(() => ({ ...Module.escapeFrames }));
  await new Promise((r) => setTimeout(r, 500));
  const still = await frames();
  await new Promise((r) => setTimeout(r, 1500));
  const later = await frames();
  assert.ok(later.stepped - still.stepped > 10, 'the browser keeps running frames');
  assert.equal(later.drawn, still.drawn, 'a still title draws no frame');
  const median = (k) => runs.map((r) => r[k]).sort((a, b) => a - b)[1];
  const report = { titleDrawnMs: Math.round(median('drawn')), titleTappableMs: Math.round(median('tappable')) };
  fs.writeFileSync(path.join(out, 'startup.json'), JSON.stringify(report) + '\n');
  console.log(`web start-up (median of 3, page load to): title drawn ${report.titleDrawnMs} ms, tappable ${report.titleTappableMs} ms`);
  await context.close();
});

// The moves of the walkthrough before `move` (a "# == move N" heading).
function movesBefore(move) {
  const cut = walkthrough.indexOf(`# == move ${move}`);
  assert.ok(cut > 0);
  return walkthrough.slice(0, cut);
}

// The next `count` copies to IndexedDB are aborted after their writes went through, as
// a full storage aborts them when they commit.
function abortCopies(count) {
  let left = count;
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    const tx = this.transaction;
    if (left > 0 && !tx.escapeDoomed) {
      tx.escapeDoomed = true;
      --left;
      request.addEventListener('success', () => tx.abort());
    }
    return request;
  };
}

test('a copy aborted by a full storage does not stop the later ones', async () => {
  const context = await browser.createBrowserContext();
  const { page, log } = await openPage(context);
  await page.evaluateOnNewDocument(abortCopies, 1);
  await play(page, log, 'aborted-copy', movesBefore(4));
  await savesSettled(page);
  const copies = await page.evaluate(() => ({ failed: Module.escapeSaves.failed, landed: Module.escapeSaves.landed }));
  assert.equal(copies.failed, 1, tail(log));
  assert.ok(copies.landed > 0, 'later copies land');
  assert.equal(log.filter((l) => l.includes('cannot copy to IndexedDB')).length, 1, 'said once');
  assert.equal(log.filter((l) => l.includes('copied to IndexedDB again')).length, 1);
  assert.deepEqual(await page.evaluate(() => Module.escapeNotices), ['進行状況を保存できません']);
  const saved = await progressFile(page);
  await page.goto(origin + '/');
  await page.waitForFunction(() => window.Module?.escapeTimes?.titleTappable, { timeout: 60000 });
  assert.equal(await progressFile(page), saved, 'the last save came back from IndexedDB');
  await context.close();
});

test('without IndexedDB the page plays, saving in memory, and says so once', async () => {
  const context = await browser.createBrowserContext();
  const { page, log } = await openPage(context);
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
  });
  await play(page, log, 'no-storage', movesBefore(4) + '\nexpect progress inventory Cutter\n');
  assert.deepEqual(await page.evaluate(() => Module.escapeNotices), ['このブラウザでは進行状況が保存されません']);
  assert.deepEqual(log.filter((l) => /Aborted|page error/.test(l)), []);
  await context.close();
});

// Kills the browser the moment a save is made whose progress file holds `marker`:
// nothing more reaches IndexedDB from then on (a dead browser starts nothing), and
// what was already handed to it is let finish, as it would be in the few
// milliseconds it takes.
function killAfterSave(marker) {
  const open = { count: 0 };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    if (window.escapeKilled && args[1] === 'readwrite') throw new DOMException('the browser is gone', 'InvalidStateError');
    const tx = transaction.apply(this, args);
    ++open.count;
    const end = () => --open.count;
    tx.addEventListener('complete', end);
    tx.addEventListener('abort', end);
    return tx;
  };
  window.escapeOpenTransactions = () => open.count;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (m) => {
      module = m;
      const sync = m.escapeSync;
      m.escapeSync = (...args) => {
        sync(...args);
        if (window.escapeKilled) return;
        const name = FS.readdir('/data').find((f) => /^SaveData_(?!System).*\.json$/.test(f));
        const text = name ? FS.readFile('/data/' + name, { encoding: 'utf8' }) : '';
        if (text.includes(marker)) {
          window.escapeKilled = true;
          window.escapeLastSave = text;
        }
      };
    },
  });
}

test('a browser killed right after a step keeps that step', async () => {
  const profile = fs.mkdtempSync(path.join(out, 'profile-'));
  const launch = () => puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: [...sandbox, '--disable-dev-shm-usage'],
  });
  try {
    let killed = await launch();
    const { page, log } = await openPage(killed.defaultBrowserContext());
    await page.evaluateOnNewDocument(killAfterSave, '"Cutter"');
    await play(page, log, 'killed', movesBefore(4));
    const lastSave = await page.evaluate(() => window.escapeLastSave);
    assert.ok(lastSave?.includes('Cutter'), tail(log));
    await page.waitForFunction(() => window.escapeOpenTransactions() === 0, { timeout: 10000 });
    killed.process().kill('SIGKILL');
    await new Promise((r) => killed.process().once('exit', r));

    const again = await launch();
    try {
      const { page: reopened } = await openPage(again.defaultBrowserContext());
      await reopened.goto(origin + '/');
      await reopened.waitForFunction(() => window.Module?.escapeTimes?.titleTappable, { timeout: 60000 });
      assert.equal(await progressFile(reopened), lastSave, 'the step saved last came back');
    } finally {
      await again.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
});
