'use strict';
// The friend list: GET friend, POST friend {friend_id}, DELETE friend/<id>, and the look-ups of a
// user by mobile number: GET friend/search?mobile= and GET agency/find/<mobile>. The answers are
// user records {_id, name_family, mobile, profile_image, date: {create}} of the scope's directory.
// Each signed-in account (the access token's bound user, else "*") keeps its own list.
//
//   /__state {data: {friend: {
//     directory: [user record, …]      the users the look-ups know
//     lists: {owner: [_id, …]}         the friend lists
//     start: [_id, …]                  a list an owner starts with (the demo's friends)
//   }}}
// A number that is not "09" and nine digits is refused with statusCode 400; a number no user has
// with 404; adding an unknown user or one already listed, and deleting one not listed, too.

const MOBILE = /^09[0-9]{9}$/;

const NAMES = ['مهسا کریمی', 'حمید موسوی', 'نیلوفر جعفری', 'کامران صادقی', 'پریسا نوری', 'بهرام طاهری',
  'شیرین کاظمی', 'آرش اکبری'];

// Colleagues with numbers 0912111000N; a few without a picture.
function directory() {
  const created = Date.UTC(2025, 2, 1);
  return NAMES.map((name, i) => {
    const n = i + 1;
    const u = {
      _id: `fr-${String(n).padStart(2, '0')}`,
      name_family: name,
      mobile: `0912111000${n}`,
      date: { create: created + n * 86400000 },
    };
    if (n % 3 !== 0) u.profile_image = `{base}colleague-avatar/${n}.svg`;
    return u;
  });
}

module.exports = function (api) {
  api.seed((state, { demo }) => {
    state.data.friend = { directory: directory(), lists: {}, start: [] };
    if (!demo) return;
    const fs = require('fs');
    const path = require('path');
    const d = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'demo', 'friends.json'), 'utf8'));
    state.data.friend.start = d.friends || [];
  });

  function book(state) {
    const b = state.data.friend || (state.data.friend = {});
    if (!Array.isArray(b.directory)) b.directory = directory();
    if (!b.lists) b.lists = {};
    if (!Array.isArray(b.start)) b.start = [];
    return b;
  }

  function owner(ctx) {
    const auth = ctx.state.data.auth;
    const token = api.bearer(ctx);
    const bound = auth && auth.bound && token ? auth.bound[token] : undefined;
    return bound && bound.user_id ? bound.user_id : '*';
  }

  function listOf(ctx) {
    const b = book(ctx.state);
    const key = owner(ctx);
    if (!Array.isArray(b.lists[key])) b.lists[key] = b.start.slice();
    return b.lists[key];
  }

  function baseOf(ctx) {
    const scoped = ctx.state.name && ctx.state.name !== 'default' ? `t/${encodeURIComponent(ctx.state.name)}/` : '';
    return `http://${ctx.headers.host}/${scoped}`;
  }

  function answerOf(ctx, u) {
    const out = Object.assign({}, u);
    if (typeof out.profile_image === 'string') out.profile_image = out.profile_image.replace('{base}', baseOf(ctx));
    return out;
  }

  function byMobile(ctx, mobile) {
    if (typeof mobile !== 'string' || !MOBILE.test(mobile)) return api.fail(400, 'شماره همراه نامعتبر است');
    const u = book(ctx.state).directory.find((x) => x.mobile === mobile);
    if (!u) return api.fail(404, 'کاربری با این شماره همراه یافت نشد');
    return api.ok(answerOf(ctx, u));
  }

  api.route('GET', '/v1/friend', api.guarded((ctx) => {
    const dir = book(ctx.state).directory;
    const out = [];
    for (const id of listOf(ctx)) {
      const u = dir.find((x) => x._id === id);
      if (u) out.push(answerOf(ctx, u));
    }
    return api.ok(out);
  }));

  api.route('POST', '/v1/friend', api.guarded((ctx) => {
    const b = ctx.body;
    if (!b || typeof b !== 'object' || Array.isArray(b) || Object.keys(b).join(',') !== 'friend_id' ||
        typeof b.friend_id !== 'string') {
      return api.fail(400, 'بدنه درخواست باید فقط friend_id باشد');
    }
    const u = book(ctx.state).directory.find((x) => x._id === b.friend_id);
    if (!u) return api.fail(404, 'کاربر مورد نظر یافت نشد');
    const list = listOf(ctx);
    if (list.includes(u._id)) return api.fail(409, 'این کاربر در حال حاضر در لیست شما وجود دارد');
    list.push(u._id);
    return api.ok(answerOf(ctx, u));
  }));

  api.route('DELETE', '/v1/friend/:id', api.guarded((ctx) => {
    const list = listOf(ctx);
    const at = list.indexOf(ctx.params.id);
    if (at < 0) return api.fail(404, 'کاربر مورد نظر در لیست شما نیست');
    list.splice(at, 1);
    return api.ok({ _id: ctx.params.id });
  }));

  api.route('GET', '/v1/friend/search', api.guarded((ctx) => byMobile(ctx, ctx.query.mobile)));

  api.route('GET', '/v1/agency/find/:mobile', api.guarded((ctx) => byMobile(ctx, ctx.params.mobile)));
};
