'use strict';
// Checks the demo data of local runs: the independent account and the agency manager sign in to
// a furnished desk (a name and a city the place list holds); the member keeps what every scope
// gives it; each account synchronises records of its own and saves files under new codes; the
// packs are offered only to an app that holds another version.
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

    // Each demo account synchronises records of its own; a member works on its agency's.
    const post = (url, body, token) => fetch(`${base}${url}`, { method: 'POST',
      headers: Object.assign({ 'Content-Type': 'application/json' }, token ? { Authorization: `Bearer ${token}` } : {}),
      body: JSON.stringify(body) }).then((r) => r.json());
    const signIn = async (mobile, userId, agentId) => {
      await post('/v1/auth/request-code', { mobile });
      await post('/v1/auth/verify-code', { mobile, code: auth.code });
      const body = { user_id: userId, mobile, device: {}, code: auth.code };
      if (agentId) body.agent_id = agentId;
      const answer = await post('/v1/auth/login', body);
      if (!answer.data || !answer.data.access_token) fail(`${mobile} cannot sign in`);
      return answer.data.access_token;
    };
    const idsOf = async (token, kind) => {
      const answer = await (await fetch(`${base}/v1/initial/${kind}?page=1`,
        { headers: { Authorization: `Bearer ${token}` } })).json();
      return (answer.data || []).map((r) => r._id || (r.agent_ref && r.agent_ref._id));
    };
    const tokens = {
      independent: await signIn('09120000001', 'u-independent'),
      manager: await signIn('09120000002', 'u-manager'),
      member: await signIn('09120000003', 'u-manager', 'u-member'),
      personal: await signIn('09120000003', 'u-member'),
    };
    for (const kind of ['shelf', 'kelvaro', 'property', 'contact', 'note', 'property_activity']) {
      const own = {};
      for (const [who, token] of Object.entries(tokens)) own[who] = await idsOf(token, kind);
      if (!own.independent.length || !own.manager.length) fail(`a demo account has no ${kind} records`);
      if (own.independent.some((id) => own.manager.includes(id))) fail(`the demo accounts share ${kind} records`);
      if (own.member.join() !== own.manager.join()) fail(`the member does not work on its agency's ${kind} records`);
      if (own.personal.length) fail(`the member's personal account got ${kind} records`);
    }

    // A new file belongs to the account that saved it, under a code no demo file has.
    const codes = new Set();
    for (const token of [tokens.independent, tokens.manager]) {
      const answer = await (await fetch(`${base}/v1/initial/property?page=1`,
        { headers: { Authorization: `Bearer ${token}` } })).json();
      for (const r of answer.data) codes.add(r.code.auto);
    }
    const newFile = { trade_ref: 1, type: 51, dates: { register: Date.now() }, status: { is_private: false }, label: 0 };
    for (const [who, token, owner] of [['independent', tokens.independent, 'u-independent'],
      ['member', tokens.member, 'u-manager']]) {
      const saved = (await post('/v1/property', newFile, token)).data;
      if (!saved || saved.user_ref !== owner) fail(`a file the ${who} saved names ${saved && saved.user_ref} as its owner`);
      if (codes.has(saved.code.auto)) fail(`a new file got the demo code ${saved.code.auto}`);
      codes.add(saved.code.auto);
    }

    // The packs are offered to an app that holds none, or another version, and only then.
    const offers = { structure_version: { update: true, data: { _id: 's', url: 'u', version: 1 } },
      assets_version: { update: true, data: { _id: 'a', url: 'u', version: 1 } },
      wallpapers_version: { update: true, data: { _id: 'w', version: 1, walls: [] } },
      app_version: { update: false, data: null } };
    await post('/__state', { data: { version: offers } });
    const check = (held) => post('/v1/version/check', Object.assign({ application_version: 230, platform: 64 }, held))
      .then((r) => ['structure_version', 'assets_version', 'wallpapers_version'].map((k) => r.data[k].update).join());
    if ((await check({ structure_version: -1, assets_version: -1, wallpapers_version: -1 })) !== 'true,true,true') {
      fail('the first start is not offered the packs');
    }
    if ((await check({ structure_version: 1, assets_version: 1, wallpapers_version: 1 })) !== 'false,false,false') {
      fail('the packs the app holds are offered again');
    }
    if ((await check({ structure_version: 1, assets_version: 0, wallpapers_version: 1 })) !== 'false,true,false') {
      fail('another assets version is not offered');
    }
    console.log('demo accounts: ok');
  } finally {
    server.kill();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e.message); process.exit(1); });
