'use strict';
// The account's own profile, its e-mail confirmation and picture, the signed-in devices, and
// a geocoder on the same service (GET /geocoder/search.php) for the place search.
//
// State a test may seed through /__state data:
//   devices:        { mine: [...], "<member server id>": [...] }
//   places:         { "<query text>": [...] }   (unknown texts answer [])
//   verified_email: the e-mail verify_email reports back (default: the one sent), status 1

// Places the demo cities answer with, so a demo sign-in sees the map find and centre them.
function demoPlaces() {
  const place = (lat, lon, address) => ({ lat, lon, display_name: Object.values(address).join('، '), address });
  const tehran = place('35.6892', '51.3890', { city: 'تهران', state: 'استان تهران', country: 'ایران', country_code: 'ir' });
  return {
    'تهران': [tehran],
    'شمیرانات': [place('35.8180', '51.4580', { county: 'شمیرانات', state: 'استان تهران', country: 'ایران', country_code: 'ir' })],
    'کاشان': [place('33.9850', '51.4100', { city: 'کاشان', state: 'استان اصفهان', country: 'ایران', country_code: 'ir' })],
    'تهران ونک': [
      place('35.7570', '51.4100', { neighbourhood: 'ونک', road: 'ملاصدرا', city: 'تهران', country_code: 'ir' }),
      place('35.7600', '51.4040', { neighbourhood: 'ونک', road: 'ونک', city: 'تهران', country_code: 'ir' }),
      place('35.7550', '51.4180', { district: 'منطقه ۳', village: 'ونک', city: 'تهران', country_code: 'ir' }),
    ],
    'تهران تجریش': [place('35.8040', '51.4330', { neighbourhood: 'تجریش', road: 'شریعتی', city: 'تهران', country_code: 'ir' })],
    'تهران ' : [tehran],
  };
}

module.exports = function (api) {
  api.seed((state) => {
    state.data.devices = { mine: [] };
    state.data.places = demoPlaces();
  });

  // The demo agency's members are signed in somewhere, so the manager's devices page of a
  // member lists something. last_seen is in seconds.
  api.seed((state, { demo }) => {
    if (!demo) return;
    const now = Math.floor(Date.now() / 1000);
    const phone = (id, model, os, hours) => ({
      _id: `${id}-phone`, app: 'Kelvaro 7.2.7', model, os, ip: '5.160.12.34', current_version: '230',
      last_seen: now - hours * 3600, platform: 128,
    });
    const desk = (id, hours) => ({
      _id: `${id}-desk`, app: 'Kelvaro 7.2.7', model: 'ThinkPad T14', os: 'Windows 11', ip: '5.160.12.40',
      current_version: '230', last_seen: now - hours * 3600, platform: 64,
    });
    state.data.devices['demo-a1'] = [phone('demo-a1', 'Samsung Galaxy A54', 'Android 14', 2), desk('demo-a1', 26)];
    state.data.devices['demo-a2'] = [phone('demo-a2', 'Xiaomi Redmi Note 12', 'Android 13', 5)];
    state.data.devices['demo-a3'] = [desk('demo-a3', 1)];
    state.data.devices['demo-a4'] = [phone('demo-a4', 'Samsung Galaxy S23', 'Android 14', 30), desk('demo-a4', 3)];
  });

  function guarded(handler) {
    return (ctx) => {
      const denied = api.requireAuth(ctx);
      if (denied) return denied;
      return handler(ctx);
    };
  }

  api.route('PUT', '/v2/account', guarded((ctx) => {
    ctx.state.data.profile = ctx.body;
    return api.ok(Object.assign({ _id: 'me' }, ctx.body || {}));
  }));

  api.route('PUT', '/v1/account/verify_email', guarded((ctx) => {
    const b = ctx.body || {};
    if (typeof b.email !== 'string' || !b.email) return api.fail(400, 'ایمیل نامعتبر است');
    const email = ctx.state.data.verified_email || b.email;
    return api.ok({ email_verified: 1, info: { email } });
  }));

  api.route('PUT', '/v1/account/profile', guarded((ctx) => {
    const b = ctx.body || {};
    if (typeof b.image !== 'string' || !b.image) return api.fail(400, 'تصویر نامعتبر است');
    return api.ok({ profile_image: b.image });
  }));

  api.route('DELETE', '/v1/account/profile', guarded(() => api.ok({ profile_image: '' })));

  api.route('GET', '/v1/account/device', guarded((ctx) => api.ok(ctx.state.data.devices.mine || [])));

  api.route('GET', '/v1/agency/device/:id', guarded((ctx) => api.ok(ctx.state.data.devices[ctx.id] || [])));

  api.route('DELETE', '/v1/account/device_remove', guarded((ctx) => {
    const b = ctx.body || {};
    const key = b.agent_id === undefined ? 'mine' : b.agent_id;
    const list = ctx.state.data.devices[key] || [];
    const i = list.findIndex((d) => d._id === b.device_id);
    if (i < 0) return api.fail(404, 'دستگاه یافت نشد');
    list.splice(i, 1);
    return api.ok(true);
  }));

  // No tokens: the geocoder is outside the REST service.
  api.route('GET', '/geocoder/search.php', (ctx) => {
    const q = ctx.query.q;
    if (ctx.query.format !== 'json') return { status: 400, raw: 'format' };
    return { status: 200, raw: JSON.stringify(ctx.state.data.places[q] || []) };
  });
};
