'use strict';
// The agent's districts and hashtags over the scope's records (the initial synchronisation's
// fixed records when the scope has them, else a list of its own):
//   POST /v1/district and /v1/hashtag {title}     a new record, answered as data {_id, title}
//   PUT  /v1/district/<id> and /v1/hashtag/<id>   {title} renames it
//   DELETE /v1/district//<id> and /v1/hashtag//<id> {}   removes it (the client joins the path
//        with two slashes; the log keeps it in `arrivedPath`); a hashtag also leaves the files
//   PUT  /v1/property/merge_district {id_1, id_2}  the files of id_1 carry id_2 (once), id_1 goes
// A later initial sync of the scope hands out what was made here.
//
//   /__state {data: {vocabulary: {fail: "<message>"}}}   the next calls fail with 400 and it

const MISSING = { district: 'محله یافت نشد', hashtag: 'برچسب یافت نشد' };

module.exports = function (api) {
  api.seed((state) => {
    state.data.vocabulary = { district: [], hashtag: [], serial: 0 };
  });

  function vocabularyOf(state) {
    if (!state.data.vocabulary || typeof state.data.vocabulary !== 'object') {
      state.data.vocabulary = { district: [], hashtag: [], serial: 0 };
    }
    return state.data.vocabulary;
  }

  function recordsOf(state, kind) {
    const initial = state.data.initial;
    if (initial && initial.records && Array.isArray(initial.records[kind])) return initial.records[kind];
    const v = vocabularyOf(state);
    if (!Array.isArray(v[kind])) v[kind] = [];
    return v[kind];
  }

  function filesOf(state) {
    const initial = state.data.initial;
    return (initial && initial.records && Array.isArray(initial.records.property)) ? initial.records.property : [];
  }

  const refOf = (entry) => (entry && typeof entry === 'object' ? entry._id : entry);

  function failing(ctx) {
    const f = vocabularyOf(ctx.state).fail;
    return typeof f === 'string' ? api.fail(400, f) : null;
  }

  for (const kind of ['district', 'hashtag']) {
    api.route('POST', `/v1/${kind}`, api.guarded((ctx) => {
      const b = ctx.body || {};
      const refused = failing(ctx);
      if (refused) return refused;
      if (typeof b.title !== 'string') return api.fail(400, 'عنوان الزامی است');
      const v = vocabularyOf(ctx.state);
      v.serial = (v.serial || 0) + 1;
      const record = { _id: `${kind}-new-${v.serial}`, title: b.title };
      recordsOf(ctx.state, kind).push(record);
      return api.ok(record);
    }));

    api.route('PUT', `/v1/${kind}/:id`, api.guarded((ctx) => {
      const b = ctx.body || {};
      const refused = failing(ctx);
      if (refused) return refused;
      if (typeof b.title !== 'string') return api.fail(400, 'عنوان الزامی است');
      const record = recordsOf(ctx.state, kind).find((r) => r._id === ctx.params.id);
      if (!record) return api.fail(404, MISSING[kind]);
      record.title = b.title;
      return api.ok(record);
    }));

    api.route('DELETE', `/v1/${kind}/:id`, api.guarded((ctx) => {
      const refused = failing(ctx);
      if (refused) return refused;
      const list = recordsOf(ctx.state, kind);
      const at = list.findIndex((r) => r._id === ctx.params.id);
      if (at < 0) return api.fail(404, MISSING[kind]);
      const [record] = list.splice(at, 1);
      if (kind === 'hashtag') {
        for (const file of filesOf(ctx.state)) {
          if (Array.isArray(file.hashtag)) file.hashtag = file.hashtag.filter((h) => refOf(h) !== record._id);
        }
      }
      return api.ok(record);
    }));
  }

  api.route('PUT', '/v1/property/merge_district', api.guarded((ctx) => {
    const b = ctx.body || {};
    const refused = failing(ctx);
    if (refused) return refused;
    if (typeof b.id_1 !== 'string' || typeof b.id_2 !== 'string') return api.fail(400, 'شناسه محله الزامی است');
    const list = recordsOf(ctx.state, 'district');
    const from = list.findIndex((r) => r._id === b.id_1);
    const into = list.find((r) => r._id === b.id_2);
    if (from < 0 || !into || b.id_1 === b.id_2) return api.fail(404, MISSING.district);
    let moved = 0;
    for (const file of filesOf(ctx.state)) {
      if (!Array.isArray(file.district) || !file.district.some((d) => refOf(d) === b.id_1)) continue;
      const carries = file.district.some((d) => refOf(d) === b.id_2);
      file.district = file.district.flatMap((d) => (refOf(d) !== b.id_1 ? [d] : carries ? [] : [b.id_2]));
      moved += 1;
    }
    list.splice(from, 1);
    return api.ok({ moved });
  }));
};
