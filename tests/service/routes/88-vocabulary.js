'use strict';
// The agent's districts and hashtags: POST /v1/district and /v1/hashtag with {title} keep the
// new record in the scope and answer data {_id, title}. A later initial sync of the scope's demo
// data hands the created records out again.
//
//   /__state {data: {vocabulary: {fail: "<message>"}}}   the next creations fail with 400 and it

module.exports = function (api) {
  api.seed((state) => {
    state.data.vocabulary = { district: [], hashtag: [], serial: 0 };
  });

  for (const kind of ['district', 'hashtag']) {
    api.route('POST', `/v1/${kind}`, api.guarded((ctx) => {
      const v = ctx.state.data.vocabulary;
      const b = ctx.body || {};
      if (typeof v.fail === 'string') return api.fail(400, v.fail);
      if (typeof b.title !== 'string') return api.fail(400, 'عنوان الزامی است');
      v.serial += 1;
      const record = { _id: `${kind}-new-${v.serial}`, title: b.title };
      v[kind].push(record);
      const initial = ctx.state.data.initial;
      if (initial && initial.records && Array.isArray(initial.records[kind])) initial.records[kind].push(record);
      return api.ok(record);
    }));
  }
};
