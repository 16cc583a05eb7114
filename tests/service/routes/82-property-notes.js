'use strict';
// The notes of property files and their change history.
//
// POST propertyNote creates a note, PUT propertyNote/<id> edits one, DELETE propertyNote/<id>
// removes one; notes are kept per scope. Each answers {data: record} and sends the change as
// the live message "file_note" to the scope's joined sockets, the sender's included, in the
// form the client's live handler reads ({content: {type, data}, timestamp}).
//
// GET property/logs/<file id> answers {data: [entries]} from the entries seeded through
// /__state data property_logs: {<file id>: [entries]}; an unknown file has no entries. The
// demo scope answers a few made-up entries for any file.
//
// State a test may seed through /__state data:
//   note_owner, note_user: "owner_ref" and "user_ref" of the notes made with a token no
//                          sign-in issued (default "me"); a signed-in writer's are its own
//   property_logs: the history entries by file id

module.exports = function (api) {
  const isInt = Number.isInteger;
  const isText = (v) => typeof v === 'string';
  const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
  const texts = (v) => Array.isArray(v) && v.every(isText);
  const BAD = 'درخواست نامعتبر است';

  api.seed((state, { demo }) => {
    state.data.property_notes = {};
    state.data.property_note_serial = 0;
    // The demo's notes are written by its independent account, the one the demo signs in with.
    state.data.note_owner = demo ? 'u-independent' : 'me';
    state.data.note_user = demo ? 'u-independent' : 'me';
    state.data.property_logs = {};
    if (demo) {
      // The demo file notes the initial synchronisation hands out can be edited and deleted here.
      const desk = JSON.parse(require('fs').readFileSync(require('path').join(__dirname, '..', 'demo', 'desk.json'), 'utf8'));
      for (const note of desk.property_activity || []) state.data.property_notes[note._id] = Object.assign({}, note);
      state.data.property_logs['*'] = [
        { _id: 'log-demo-3', type: 2, platform: 1, desc: '<p>قیمت کل از <b>۸ میلیارد</b> به <b>۷٫۵ میلیارد</b> تومان تغییر کرد.</p>' },
        { _id: 'log-demo-2', type: 3, platform: 2, desc: '<p>برچسب <i>فوری</i> به فایل افزوده شد.</p>' },
        { _id: 'log-demo-1', type: 1, platform: 1, desc: '<p>فایل ثبت شد.</p><ul><li>متراژ: ۱۲۰ متر</li><li>طبقه: ۳</li></ul>' },
      ];
    }
  });

  function valid(b, edit) {
    return isObject(b) && isInt(b.property_type) && isText(b.property_id) && isInt(b.type) &&
      isText(b.message) && texts(b.media_links) &&
      (b.replied_to === null || (!edit && isText(b.replied_to)));
  }

  function announce(ctx, type, data) {
    if (!api.io || !api.packMessage) return;
    const message = { content: { type, data }, timestamp: Date.now() };
    api.io.to(`joined:${ctx.state.name}`).emit('file_note', api.packMessage(message));
  }

  api.route('POST', '/v1/propertyNote', api.guarded((ctx) => {
    const b = ctx.body;
    if (!valid(b, false)) return api.fail(400, BAD);
    const data = ctx.state.data;
    const n = (data.property_note_serial += 1);
    // A signed-in writer's note belongs to the account it works for and names the writer.
    const bound = api.boundOf ? api.boundOf(ctx) : null;
    const owner = bound ? bound.user_id : data.note_owner;
    const writer = bound ? (bound.agent_id || bound.user_id) : data.note_user;
    const record = {
      _id: `note-${n}`, owner_ref: owner, user_ref: writer, message: b.message,
      created_at: Date.now(), type: b.type, file_ref: b.property_id, media_links: b.media_links,
    };
    if (b.replied_to !== null) record.replied_to = b.replied_to;
    data.property_notes[record._id] = record;
    announce(ctx, 'create', record);
    return api.ok(record);
  }));

  api.route('PUT', '/v1/propertyNote/:id', api.guarded((ctx) => {
    const stored = ctx.state.data.property_notes[ctx.params.id];
    if (!stored) return api.fail(404, 'یادداشت مورد نظر یافت نشد.');
    const b = ctx.body;
    if (!valid(b, true)) return api.fail(400, BAD);
    const record = Object.assign({}, stored, { message: b.message, type: b.type, media_links: b.media_links });
    ctx.state.data.property_notes[record._id] = record;
    announce(ctx, 'edit', record);
    return api.ok(record);
  }));

  api.route('DELETE', '/v1/propertyNote/:id', api.guarded((ctx) => {
    const stored = ctx.state.data.property_notes[ctx.params.id];
    if (!stored) return api.fail(404, 'یادداشت مورد نظر یافت نشد.');
    delete ctx.state.data.property_notes[stored._id];
    announce(ctx, 'delete', [{ _id: stored._id, file_ref: stored.file_ref }]);
    return api.ok({ _id: stored._id });
  }));

  function logsOf(ctx, id) {
    const logs = ctx.state.data.property_logs || {};
    if (Object.prototype.hasOwnProperty.call(logs, id)) return logs[id];
    return logs['*'] || [];
  }

  api.route('GET', '/v1/property/logs/', api.guarded((ctx) => api.ok(logsOf(ctx, ''))));
  api.route('GET', '/v1/property/logs/:id', api.guarded((ctx) => api.ok(logsOf(ctx, ctx.params.id))));
};
