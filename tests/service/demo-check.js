'use strict';
// Checks the demo data of local runs: the independent account and the agency manager sign in to
// a furnished desk (a name and a city the place list holds); the member keeps what every scope
// gives it.
// Run by CTest: node demo-check.js

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kelvaro-demo-'));
  const portFile = path.join(dir, 'port');
  const server = spawn(process.execPath, [path.join(__dirname, 'server.js'), '--port', '0', '--port-file', portFile,
    '--demo', '--quiet'], { stdio: 'ignore' });
  try {
    for (let i = 0; i < 200 && !fs.existsSync(portFile); i++) await new Promise((r) => setTimeout(r, 25));
    const base = `http://127.0.0.1:${fs.readFileSync(portFile, 'utf8')}`;
    const auth = await (await fetch(`${base}/__auth`)).json();
    const places = (await (await fetch(`${base}/v1/province`)).json()).data;
    const byMobile = (m) => auth.accounts.find((a) => a.mobile === m);
    const independent = byMobile('09120000001');
    const fail = (text) => { throw new Error(text); };
    if (!independent || !independent.name_family) fail('the independent account has no name');
    const city = places.find((p) => p._id === independent.city_ref && p.province_ref);
    if (!city) fail(`the independent account's city ${independent.city_ref} is not in the place list`);
    const manager = byMobile('09120000002');
    if (!manager || !manager.name_family || !places.find((p) => p._id === manager.city_ref && p.province_ref)) {
      fail('the agency manager has no name or no listed city');
    }
    if (!byMobile('09120000003') || 'city_ref' in byMobile('09120000003')) fail('09120000003 changed');
    // Scopes other than the demo's are as before.
    const plain = await (await fetch(`${base}/t/other/__auth`)).json();
    if ('city_ref' in plain.accounts.find((a) => a.mobile === '09120000001')) fail('a test scope got the demo city');
    // The demo's friend list, and a number the add dialog finds that is not on it yet.
    for (const prefix of ['', '/t/other']) {
      await fetch(`${base}${prefix}/__state`, { method: 'POST', headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ tokens: [{ access_token: 'demo-check', refresh_token: 'demo-check-r' }] }) });
    }
    const asUser = { headers: { Authorization: 'Bearer demo-check' } };
    const friends = (await (await fetch(`${base}/v1/friend`, asUser)).json()).data;
    if (!Array.isArray(friends) || friends.length < 3) fail('the demo has no friends to send files to');
    const demoFriends = JSON.parse(fs.readFileSync(path.join(__dirname, 'demo', 'friends.json'), 'utf8'));
    const found = (await (await fetch(`${base}/v1/friend/search?mobile=${demoFriends.searchable}`, asUser)).json()).data;
    if (!found || !found._id || friends.some((f) => f._id === found._id)) fail('the searchable number finds no new colleague');
    const other = (await (await fetch(`${base}/t/other/v1/friend`, asUser)).json());
    if (!Array.isArray(other.data) || other.data.length) fail('a test scope got the demo friends');
    console.log('demo accounts: ok');
  } finally {
    server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e.message); process.exit(1); });
