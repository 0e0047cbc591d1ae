// The page in a real browser (Debian's chromium, headless, software rendering), driven as a player
// would: it waits for the home screen, types a name, starts a classic match, plays it for a while
// and measures the frames per second (printed and kept in results.json, never judged), takes a
// screenshot, goes home, opens and closes every card of the home screen, plays a duel and a team
// match, then reloads the page and checks that the progress came back from the browser's storage.
// A second, fresh browser without IndexedDB must still play, and say that the progress stays in
// memory; a third, a phone's touch screen, starts a match by taps and steers with a finger.
//   node web/smoke.mjs SITE_FOLDER OUT_FOLDER NPM_FOLDER
// Prints one line per check and "N passed, N failed" at the end; exits non-zero on a failure.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { serve } from './serve.mjs';

const [site, out, npm] = process.argv.slice(2);
if (!site || !out || !npm) {
    console.error('usage: node web/smoke.mjs SITE_FOLDER OUT_FOLDER NPM_FOLDER');
    process.exit(2);
}
const { chromium } = createRequire(path.join(path.resolve(npm), 'package.json'))('playwright-core');
fs.mkdirSync(out, { recursive: true });

// The browser on PATH (or $CHROMIUM), by its full path.
function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch { /* next */ }
    }
    throw new Error('no chromium on PATH (set CHROMIUM)');
}

let passed = 0, failed = 0;
function check(ok, what, detail = '') {
    if (ok) ++passed; else ++failed;
    console.log(`${ok ? 'ok' : 'FAIL'}: ${what}${detail ? ` (${detail})` : ''}`);
    return ok;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const status = (page) => page.evaluate(() => (window.Module && Module.quillornStatus ? JSON.parse(Module.quillornStatus) : null));
async function waitFor(page, test, seconds) {
    const until = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < until) {
        last = await status(page).catch(() => null);
        if (last && test(last)) return last;
        await sleep(100);
    }
    return null;
}
// Home is up when its controls are drawn (the advertising banner may stand over it), a match when
// the player's snake lives.
const atHome = (s) => Boolean(s.buttons && s.buttons['home.classic']);
const inMatch = (s) => Boolean(s.playerAlive && s.screen !== 'loading');
// Presses a control of the game by its name where it was last drawn: a click, or a tap on a page
// opened for touch.
async function press(page, name) {
    const s = await waitFor(page, (st) => st.buttons && st.buttons[name], 10);
    if (!s) return false;
    const [x, y, w, h] = s.buttons[name];
    if (page.touching) await page.touchscreen.tap(x + w / 2, y + h / 2);
    else await page.mouse.click(x + w / 2, y + h / 2);
    return true;
}
// Closes whatever card stands over home (an advertising placeholder, a gift) until home is on top.
async function reachHome(page, seconds) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
        const s = await status(page).catch(() => null);
        if (s && atHome(s)) return true;
        if (s && s.buttons) {
            const close = Object.keys(s.buttons).find((b) => /^ad\.(inters|video)\.close$|^reward\.close$|^bundle\.close$|^message\.ok$/.test(b));
            if (close) await press(page, close);
        }
        await sleep(250);
    }
    return false;
}

const advertClose = (s) => Object.keys((s && s.buttons) || {}).find((b) => /^ad\.(banner|inters|video)\.close$/.test(b));
// Closes the advertising placeholders standing in the way; the status after.
async function closeAdverts(page) {
    let s = await status(page);
    for (let i = 0; i < 20; ++i) {
        const close = advertClose(s);
        if (!close) break;
        await press(page, close);
        await sleep(300);
        s = await status(page);
    }
    return s;
}
// Presses a control and waits for what it leads to, closing adverts on the way. A gift falling
// over the home screen takes a press meant for the button under it: its reward card is closed and
// the control pressed again. The trial skin's offer is closed, which goes on into the mode.
let lastSeen = null;  // what pressUntil saw last, told when it fails
const seenText = () => (lastSeen ? `${lastSeen.screen}: ${Object.keys(lastSeen.buttons || {}).join(' ')}` : 'no status');
async function pressUntil(page, name, test, seconds) {
    const until = Date.now() + seconds * 1000;
    let pressed = false, pressedAt = 0;
    while (Date.now() < until) {
        const shown = await status(page);
        lastSeen = shown;
        if (shown && pressed && test(shown)) return shown;
        const s = await closeAdverts(page);
        if (s && pressed && test(s)) return s;
        if (s && s.buttons && s.buttons['reward.close']) {
            await press(page, 'reward.close');
            pressed = false;
        } else if (s && s.buttons && s.buttons['freeskin.close']) {
            await press(page, 'freeskin.close');  // the trial skin's offer, before every fourth mode
        } else if (s && s.buttons && s.buttons[name] && (!pressed || Date.now() - pressedAt > 2500)) {
            // Again when nothing came of it: an advert that opened at that moment took the click.
            await press(page, name);
            pressed = true;
            pressedAt = Date.now();
        }
        await sleep(200);
    }
    return null;
}
// Back home with Esc (a video's placeholder by its close button), as a player leaves a card or a
// match.
async function escapeHome(page, seconds) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
        const s = await status(page).catch(() => null);
        if (s && s.screen === 'home') return true;
        if (s && s.buttons && s.buttons['ad.video.close']) await press(page, 'ad.video.close');
        else await page.keyboard.press('Escape');
        await sleep(500);
    }
    return false;
}

const server = await serve(site, 0);
// A fixed seed: the same arena every run (the bots still play by the browser's clock).
const url = `http://127.0.0.1:${server.address().port}/?seed=7`;
const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--disable-quic', '--no-first-run',
        '--autoplay-policy=no-user-gesture-required'],
});
let closing = false;
browser.on('disconnected', () => { if (!closing) console.log('FAIL: the browser went away'); });
const results = {};
try {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillorn-web-'));
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
    page.on('crash', () => lines.push('page error: the page crashed'));

    const started = Date.now();
    await page.goto(url);
    const home = await waitFor(page, atHome, 120);
    results.loadSeconds = (Date.now() - started) / 1000;
    check(home !== null, 'the page reaches the home screen', `${results.loadSeconds.toFixed(1)} s`);
    check(home && home.steering === 'steer.pointer', 'with a mouse the snake heads for the pointer', home && home.steering);
    await page.screenshot({ path: path.join(out, 'home.png') });

    // A name typed into the field is kept, then a classic match.
    await press(page, 'home.name');
    await sleep(500);  // the press is handled at the next frame: the field takes keys from then on
    await page.keyboard.type('Webby');
    await page.keyboard.press('Enter');
    await sleep(300);
    const match = await pressUntil(page, 'home.classic', inMatch, 40);
    check(match !== null, 'a classic match starts with the player alive');
    // The clicks opened the sound: the page's audio runs and the game said nothing against it.
    const audio = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const silent = lines.find((l) => l.includes('no sound device'));
    check(audio === 'running' && !silent, 'the sound plays after the first click', silent || audio);

    // Steer by pointing for a while, and count the frames the page presents.
    const first = await status(page);
    const t0 = Date.now();
    const headings = new Set();
    for (let i = 0; i < 40; ++i) {
        const a = i / 6;
        await page.mouse.move(640 + Math.cos(a) * 250, 360 + Math.sin(a) * 200);
        await sleep(250);
        const now = await status(page);
        if (now.playerAlive) headings.add(Math.round(now.headingDegrees / 10));
        // Run into a bot: the game-over card's play again, for the rest of the circle.
        else if (now.buttons && now.buttons['gameover.replay'] && headings.size < 2) await press(page, 'gameover.replay');
        else if (advertClose(now) && headings.size < 2) await closeAdverts(page);
    }
    const last = await status(page);
    const seconds = (Date.now() - t0) / 1000;
    // What the browser gives any page here: animation frames counted over a second, for comparison.
    results.browserFps = await page.evaluate(() => new Promise((resolve) => {
        let frames = 0;
        const start = performance.now();
        const tick = () => {
            ++frames;
            if (performance.now() - start < 2000) requestAnimationFrame(tick);
            else resolve(frames / ((performance.now() - start) / 1000));
        };
        requestAnimationFrame(tick);
    }));
    results.fps = (last.framesPresented - first.framesPresented) / seconds;
    results.simulationFps = (last.simulationFrames - first.simulationFrames) / seconds;
    // Measured, not judged: the rate depends on the machine and on what else it runs.
    check(last.framesPresented > first.framesPresented && last.simulationFrames > first.simulationFrames,
        'the match goes on, drawn and simulated');
    console.log(`measured: ${results.fps.toFixed(1)} frames/s drawn, ${results.simulationFps.toFixed(1)} simulated; ` +
        `the browser's own pace ${results.browserFps.toFixed(1)}; ${(last.frameReport || '').replace(/\n/g, '; ')}`);
    check(headings.size >= 2, 'the snake turns toward the pointer', `${headings.size} headings seen`);
    await page.screenshot({ path: path.join(out, 'classic.png') });

    // Home again, through the match's own button (or the game-over card's, if a bot got the snake),
    // closing what stands in the way (an advertising placeholder).
    let way = '';
    const until = Date.now() + 30000;
    while (Date.now() < until && !way) {
        const now = await status(page);
        const buttons = Object.keys(now.buttons || {});
        const advert = buttons.find((b) => /^ad\.(inters|video)\.close$/.test(b));
        if (advert) {
            await press(page, advert);
        } else {
            way = ['match.home', 'gameover.home'].find((b) => buttons.includes(b)) || '';
        }
        if (!way) await sleep(200);
    }
    const seen = await status(page);
    check(way !== '' && await press(page, way), 'the match has its way home',
        way || `${seen.screen}: ${Object.keys(seen.buttons || {}).join(' ')}`);
    check(await reachHome(page, 30), 'it leads home');

    // Every card of the home screen opens and closes again; videos show their placeholder.
    const opened = [];
    for (const button of ['home.settings', 'home.skins', 'home.records', 'home.leaderboard', 'home.achievements',
        'home.daily', 'home.gift', 'home.bundle', 'home.team']) {
        const s = await pressUntil(page, button, (st) => !['home', 'ad.banner', 'loading'].includes(st.screen) && !advertClose(st) ||
            Boolean(st.buttons && st.buttons['ad.video.close']), 20);
        const screen = s ? (s.buttons['ad.video.close'] ? 'video' : s.screen) : 'nothing';
        opened.push(`${button} → ${screen}`);
        if (s) await page.screenshot({ path: path.join(out, `card-${button.slice(5)}.png`) });
        if (!check(s !== null && await escapeHome(page, 20), `${button} opens a card and Esc closes it`, screen)) break;
    }
    console.log(`cards: ${opened.join(', ')}`);
    const drawer = await pressUntil(page, 'home.gear', (st) => Boolean(st.buttons && st.buttons['home.promo']), 10);
    check(drawer !== null, 'the corner button opens the drawer of more buttons', drawer ? '' : seenText());
    await page.screenshot({ path: path.join(out, 'drawer.png') });
    check(await pressUntil(page, 'home.gear', (st) => Boolean(st.buttons && st.buttons['home.achievements']), 10) !== null,
        'the corner button closes the drawer again');

    // The other modes: a duel, and a match of two teams; Esc leaves each for home.
    const duel = await pressUntil(page, 'home.duel', (st) => st.screen === 'match' && st.playerAlive, 30);
    check(duel !== null, 'a duel starts with the player alive');
    if (duel) await page.screenshot({ path: path.join(out, 'duel.png') });
    check(await escapeHome(page, 20), 'Esc leaves the duel for home');
    const teams = await pressUntil(page, 'home.team', (st) => Boolean(st.buttons && st.buttons['teams.two']), 20);
    const team = teams && await pressUntil(page, 'teams.two', (st) => st.screen === 'match' && st.playerAlive, 30);
    check(Boolean(team), 'a match of two teams starts with the player alive', team ? '' : seenText());
    if (team) await page.screenshot({ path: path.join(out, 'teams.png') });
    check(await escapeHome(page, 20), 'Esc leaves the team match for home');

    // The store was written after the saves and copied to IndexedDB; a reload keeps it.
    const synced = await page.waitForFunction(() => Module.quillornSyncs > 0, null, { timeout: 10000 }).then(() => true, () => false);
    check(synced, 'the progress is copied to the browser\'s storage');
    await page.reload().catch((e) => console.log(`reload: ${e.message}`));
    const again = await waitFor(page, atHome, 120);
    if (!check(again !== null, 'the reloaded page reaches the home screen')) console.log(lines.slice(-8).join('\n'));
    const kept = await page.evaluate(() => {
        const bytes = FS.readFile('/quillorn-data/prefs.sqlite');
        return new TextDecoder('latin1').decode(bytes).includes('Webby');
    }).catch((e) => `${e}`);
    check(kept === true, 'the reloaded store holds the name typed before', String(kept));
    await page.screenshot({ path: path.join(out, 'reloaded.png') });

    // F11 asks the browser for full screen with the game's canvas, and F11 again leaves it.
    await page.keyboard.press('F11');
    const full = await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'canvas',
        null, { timeout: 5000 }).then(() => true, () => false);
    check(full, 'F11 puts the game in full screen');
    await page.keyboard.press('F11');
    const windowed = await page.waitForFunction(() => !document.fullscreenElement, null, { timeout: 5000 }).then(() => true, () => false);
    check(windowed && await waitFor(page, atHome, 10) !== null, 'F11 again leaves full screen, at home');

    // The window follows the tab: a tab held upright lays the home screen out in it.
    await page.setViewportSize({ width: 540, height: 900 });
    const upright = await waitFor(page, (s) => s.buttons && s.buttons['home.classic'] &&
        s.buttons['home.classic'][0] + s.buttons['home.classic'][2] <= 540 && s.buttons['home.classic'][1] > 0, 10);
    check(upright !== null, 'the home screen follows the tab to 540×900',
        upright ? `classic at ${upright.buttons['home.classic'].map(Math.round).join(',')}` : '');
    await page.screenshot({ path: path.join(out, 'upright.png') });
    const problems = lines.filter((l) => /page error|Aborted|RuntimeError/.test(l));
    check(problems.length === 0, 'no error on the page', problems.join(' | '));
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });

    // A browser that gives the page no IndexedDB: the game plays from memory and says so.
    const bare = await browser.newContext({ viewport: { width: 800, height: 600 } });
    await bare.addInitScript(() => { Object.defineProperty(window, 'indexedDB', { value: undefined }); });
    const page2 = await bare.newPage();
    const lines2 = [];
    page2.on('console', (m) => lines2.push(m.text()));
    await page2.goto(url);
    check(await waitFor(page2, atHome, 120) !== null, 'without IndexedDB the page still reaches home');
    const said = lines2.find((l) => l.includes('kept in memory'));
    check(said !== undefined, 'without IndexedDB the game says the progress stays in memory', said || lines2.slice(-3).join(' | '));
    const note = await page2.locator('#note').textContent();
    check(/memory|not saved/.test(note), 'the page shows that note', note);
    await page2.screenshot({ path: path.join(out, 'no-storage.png') });
    await bare.close();

    // A phone's screen: taps press the controls, and a finger dragged on the screen steers.
    const phone = await browser.newContext({ viewport: { width: 720, height: 1280 }, hasTouch: true });
    const page3 = await phone.newPage();
    page3.touching = true;
    await page3.goto(url);
    check(await reachHome(page3, 120), 'on a touch screen the page reaches home');
    const phoneHome = await status(page3);
    await page3.screenshot({ path: path.join(out, 'touch-home.png') });
    check(phoneHome && /^steer\.drag/.test(phoneHome.steering), 'on a touch screen a finger steers, and home says so',
        phoneHome && phoneHome.steering);
    const tapped = await pressUntil(page3, 'home.classic', inMatch, 40);
    check(tapped !== null, 'a tap on classic starts a match');
    const touchHeadings = new Set();
    const cdp = await phone.newCDPSession(page3);
    // On the steering hand's half (the left one unless the settings say otherwise).
    const at = (a) => [{ x: 180 + Math.cos(a) * 120, y: 900 + Math.sin(a) * 120 }];
    // A snake that runs into a bot plays again, up to three times.
    for (let round = 0; tapped && round < 3 && touchHeadings.size < 2; ++round) {
        if (round > 0 && await pressUntil(page3, 'gameover.replay', inMatch, 30) === null) break;
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
        for (let i = 1; i <= 30; ++i) {
            await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / 5) });
            await sleep(150);
            const now = await status(page3);
            if (!now.playerAlive) break;
            touchHeadings.add(Math.round(now.headingDegrees / 10));
        }
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        if (round === 0) await page3.screenshot({ path: path.join(out, 'touch.png') });
    }
    check(touchHeadings.size >= 2, 'a finger dragged on the screen steers the snake', `${touchHeadings.size} headings seen`);
    await phone.close();
} finally {
    closing = true;
    await browser.close();
    server.close();
}
fs.writeFileSync(path.join(out, 'results.json'), JSON.stringify(results, null, 1) + '\n');
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
