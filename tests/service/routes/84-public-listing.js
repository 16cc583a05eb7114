'use strict';
// A property file's public listing, its private link and its place in the user's channel.
// Each path checks the bearer token and the body's keys and types, and answers 400 with a
// Persian message for a malformed body; the requests themselves are in /__requests.
//
// State a test may seed through /__state data:
//   public_info:     { "<file id>": {public_description?, public_map?, public_district?, public_media?} }
//                    (a file without an entry answers data null: never listed)
//   private_links:   { "<file id>": "<link code>" }     (generate_link makes one when absent)
//   channel_members: { "<channel id>": ["<file id>", …] }
//   property_ids:    ["<file id>", …]   files the service knows besides the stored and initial ones
// Posting to (channel/property_add) and taking off (channel/property_remove) the channel answer
// 403 for a channel that is not the caller's own (routes/80-channel.js) and 404 for a file the
// service does not know.
// The demo scope lists its first offer in the Tehran public districts and in the demo channel;
// its chosen photo starts with "{base}", the scope's own address, as the file's photos do.

module.exports = function (api) {
  const isText = (v) => typeof v === 'string';
  const isNumber = (v) => typeof v === 'number' && Number.isFinite(v);
  const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const texts = (v) => Array.isArray(v) && v.every(isText);
  const BAD = 'درخواست نامعتبر است';
  const LISTING_KEYS = ['public_media', 'public_description', 'public_district', 'public_map'];

  api.seed((state, { demo }) => {
    const d = state.data;
    d.public_info = {};
    d.private_links = {};
    d.private_link_serial = 0;
    d.channel_members = {};
    if (!demo) return;
    const now = Date.now();
    const districts = [
      ['pd-demo-1', 'ونک'], ['pd-demo-2', 'سعادت آباد'], ['pd-demo-3', 'پونک'], ['pd-demo-4', 'تهرانپارس'],
      ['pd-demo-5', 'شهرک غرب'], ['pd-demo-6', 'منطقه 22'],
    ].map(([id, title]) => ({ _id: id, city_ref: 'c-tehran', title, status: 1, created_at: now, updated_at: now }));
    d.public_districts = Object.assign(d.public_districts || {}, { 'c-tehran': districts });
    d.public_info['demo-p1'] = {
      public_description: 'آپارتمان نورگیر نزدیک مترو',
      public_map: { lat: 35.7575, lng: 51.41 },
      public_district: districts[0],
      public_media: ['{base}demo-photo/facade.jpg'],
    };
    d.channel_members['demo-ch'] = ['demo-p1'];
  });

  // The listing keys of a body, each of its kind; others are refused.
  function validListing(b, allowed) {
    for (const key of Object.keys(b)) {
      if (!allowed.includes(key)) return false;
    }
    if (b.public_media !== undefined && !texts(b.public_media)) return false;
    if (b.public_description !== undefined && !isText(b.public_description)) return false;
    if (b.public_district !== undefined && !isText(b.public_district)) return false;
    if (b.public_map !== undefined && !(isObject(b.public_map) && isNumber(b.public_map.lat) && isNumber(b.public_map.lng))) {
      return false;
    }
    return true;
  }

  // The stored listing of the body: a district id becomes its record when the service knows it.
  function storeListing(ctx, fileId, b) {
    const info = {};
    if (b.public_media !== undefined) info.public_media = b.public_media;
    if (b.public_description !== undefined) info.public_description = b.public_description;
    if (b.public_map !== undefined) info.public_map = { lat: b.public_map.lat, lng: b.public_map.lng };
    if (b.public_district !== undefined) {
      const all = [].concat(...Object.values(ctx.state.data.public_districts || {}));
      const found = all.find((x) => x._id === b.public_district);
      if (found) info.public_district = found;
    }
    ctx.state.data.public_info[fileId] = info;
    return info;
  }

  function baseOf(ctx) {
    const scoped = ctx.state.name && ctx.state.name !== 'default' ? `t/${encodeURIComponent(ctx.state.name)}/` : '';
    return `http://${ctx.headers.host}/${scoped}`;
  }

  api.route('GET', '/v1/property/public_info/:id', api.guarded((ctx) => {
    const info = ctx.state.data.public_info[ctx.id];
    if (info === undefined) return api.ok(null);
    if (!Array.isArray(info.public_media)) return api.ok(info);
    const base = baseOf(ctx);
    const media = info.public_media.map((m) => (typeof m === 'string' ? m.replace('{base}', base) : m));
    return api.ok(Object.assign({}, info, { public_media: media }));
  }));

  api.route('PUT', '/v1/property/public_info/:id', api.guarded((ctx) => {
    if (!isObject(ctx.body) || !validListing(ctx.body, LISTING_KEYS)) return api.fail(400, BAD);
    return api.ok(storeListing(ctx, ctx.id, ctx.body));
  }));

  api.route('PUT', '/v1/property/private/generate_link/:id', api.guarded((ctx) => {
    if (!isObject(ctx.body) || Object.keys(ctx.body).length !== 0) return api.fail(400, BAD);
    const links = ctx.state.data.private_links;
    if (links[ctx.id] === undefined) {
      ctx.state.data.private_link_serial += 1;
      links[ctx.id] = `L${ctx.state.data.private_link_serial}x${ctx.id.length}`;
    }
    return api.ok({ link: links[ctx.id] });
  }));

  api.route('DELETE', '/v1/property/private/remove_link/:id', api.guarded((ctx) => {
    if (!isObject(ctx.body) || Object.keys(ctx.body).length !== 0) return api.fail(400, BAD);
    delete ctx.state.data.private_links[ctx.id];
    return api.ok({ property_id: ctx.id });
  }));

  // The caller's own channel id, as routes/80-channel.js keeps the channels; null without one.
  function callerChannelId(ctx) {
    const auth = ctx.state.data.auth;
    const token = api.bearer(ctx);
    const bound = auth && auth.bound && token ? auth.bound[token] : undefined;
    const me = bound && bound.user_id ? bound.user_id : '*';
    const book = ctx.state.data.channel || {};
    const own = book.byOwner && book.byOwner[me];
    if (own) return own._id;
    const desk = ctx.state.data.desk;
    if (me === '*' && desk && desk.channel) return desk.channel._id;
    return null;
  }

  function knownProperty(state, id) {
    const data = state.data;
    if (data.properties && data.properties[id]) return true;
    if (Array.isArray(data.property_ids) && data.property_ids.includes(id)) return true;
    return api.fixedRecordsOf(state, 'property').some((r) => r && r._id === id);
  }

  // Null when the pair may be posted or taken off; else the refusal.
  function refusal(ctx, b) {
    if (!isObject(b) || !isText(b.channel_id) || !isText(b.property_id)) return api.fail(400, BAD);
    if (!b.channel_id || !b.property_id) return api.fail(400, BAD);
    if (b.channel_id !== callerChannelId(ctx)) return api.fail(403, 'این کانال متعلق به شما نیست.');
    if (!knownProperty(ctx.state, b.property_id)) return api.fail(404, 'فایل مورد نظر یافت نشد');
    return null;
  }

  api.route('PUT', '/v1/channel/property_remove', api.guarded((ctx) => {
    const b = ctx.body;
    const refused = refusal(ctx, b);
    if (refused) return refused;
    if (Object.keys(b).length !== 2) return api.fail(400, BAD);
    const members = ctx.state.data.channel_members;
    if (members[b.channel_id]) members[b.channel_id] = members[b.channel_id].filter((id) => id !== b.property_id);
    return api.ok({ channel_id: b.channel_id, property_id: b.property_id });
  }));

  api.route('PUT', '/v1/channel/property_add', api.guarded((ctx) => {
    const b = ctx.body;
    const refused = refusal(ctx, b);
    if (refused) return refused;
    const rest = Object.assign({}, b);
    delete rest.channel_id;
    delete rest.property_id;
    if (!validListing(rest, LISTING_KEYS)) return api.fail(400, BAD);
    const members = ctx.state.data.channel_members;
    const list = members[b.channel_id] || [];
    if (!list.includes(b.property_id)) list.push(b.property_id);
    members[b.channel_id] = list;
    storeListing(ctx, b.property_id, rest);
    return api.ok({ channel_id: b.channel_id, property_id: b.property_id });
  }));
};
