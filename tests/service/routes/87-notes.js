'use strict';
// Notes and tasks as their editors save them: POST note, PUT note/<id>, POST task, PUT task/<id>;
// as the notes page changes them: DELETE note/<id>, DELETE task/<id>, PUT task/done.
// The bodies are checked key by key, in order and by type; the answers are the service's records,
// kept per scope for the notes page.
//
//   /__state {data: {notes: {
//     owner: 'owner-1',            user_ref of new notes when the token is bound to nobody
//     notes: {id: record, …},      the scope's notes (note records of the service)
//     tasks: {id: record, …},      the scope's tasks
//     member: true                 every token counts as a plain agency member
//   }}}
// A plain member of an agency (signed in by routes/50-auth.js, not the deputy) may not write
// tasks. The demo scope starts with the notes and tasks of demo/desk.json.

const NOTE_KEYS = ['title', 'body', 'color', 'alarm'];
const TASK_KEYS = ['title', 'body', 'color', 'assigned_to'];
const COLOUR = /^#[0-9a-f]{6}$/;

module.exports = function (api) {
  api.seed((state, { demo }) => {
    state.data.notes = { notes: {}, tasks: {}, serial: 0 };
    if (!demo) return;
    const desk = JSON.parse(require('fs').readFileSync(require('path').join(__dirname, '..', 'demo', 'desk.json'), 'utf8'));
    for (const n of module.exports.withTodaysAlarms(desk.note || [])) state.data.notes.notes[n._id] = n;
    for (const t of desk.task || []) state.data.notes.tasks[t._id] = t;
  });

  function book(state) {
    const b = state.data.notes || (state.data.notes = {});
    if (!b.notes) b.notes = {};
    if (!b.tasks) b.tasks = {};
    if (!b.serial) b.serial = 0;
    return b;
  }

  function binding(ctx) {
    const auth = ctx.state.data.auth;
    const token = api.bearer(ctx);
    return auth && auth.bound && token ? auth.bound[token] : undefined;
  }

  function managerLevel(ctx) {
    if (book(ctx.state).member) return false;
    const b = binding(ctx);
    if (!b || !b.agent_id) return true;
    const auth = ctx.state.data.auth;
    const membership = (auth.agents || []).find((m) =>
      m.user_ref && m.user_ref._id === b.user_id && m.agent_ref && m.agent_ref._id === b.agent_id);
    return !!membership && membership.type === 2;
  }

  // The first fault of the body, or null: its keys exactly and in order, then their types.
  function fault(body, keys, types) {
    if (!body || typeof body !== 'object' || Array.isArray(body)) return 'بدنه درخواست نامعتبر است';
    const got = Object.keys(body);
    if (got.length !== keys.length || got.some((k, i) => k !== keys[i])) {
      return `کلیدهای درخواست باید ${keys.join('، ')} باشند`;
    }
    for (const k of keys) {
      if (!types[k](body[k])) return `مقدار ${k} نامعتبر است`;
    }
    return null;
  }

  const isText = (v) => typeof v === 'string';
  const noteTypes = {
    title: isText, body: isText, color: (v) => isText(v) && COLOUR.test(v), alarm: Number.isSafeInteger,
  };
  const taskTypes = {
    title: isText, body: isText, color: (v) => isText(v) && COLOUR.test(v),
    assigned_to: (v) => Array.isArray(v) && v.every(isText),
  };

  function newId(state, kind) {
    const b = book(state);
    b.serial += 1;
    return `${kind}-${state.name}-${b.serial}`;
  }

  function noteRecord(ctx, id, body) {
    const b = binding(ctx);
    const owner = b ? (b.agent_id || b.user_id) : (book(ctx.state).owner || 'owner-1');
    return { _id: id, user_ref: owner, title: body.title, body: body.body, color: body.color,
      date: { alarm: body.alarm }, updated_at: Date.now() };
  }

  api.route('POST', '/v1/note', api.guarded((ctx) => {
    const wrong = fault(ctx.body, NOTE_KEYS, noteTypes);
    if (wrong) return api.fail(400, wrong);
    const record = noteRecord(ctx, newId(ctx.state, 'note'), ctx.body);
    book(ctx.state).notes[record._id] = record;
    return api.ok(record);
  }));

  api.route('PUT', '/v1/note/:id', api.guarded((ctx) => {
    const notes = book(ctx.state).notes;
    if (!notes[ctx.params.id]) return api.fail(404, 'یادداشت مورد نظر یافت نشد.');
    const wrong = fault(ctx.body, NOTE_KEYS, noteTypes);
    if (wrong) return api.fail(400, wrong);
    const record = Object.assign({}, notes[ctx.params.id], noteRecord(ctx, ctx.params.id, ctx.body));
    record.user_ref = notes[ctx.params.id].user_ref || record.user_ref;
    notes[ctx.params.id] = record;
    return api.ok(record);
  }));

  api.route('POST', '/v1/task', api.guarded((ctx) => {
    if (!managerLevel(ctx)) return api.fail(403, 'دسترسی شما به این بخش توسط مدیریت محدود شده است.');
    const wrong = fault(ctx.body, TASK_KEYS, taskTypes);
    if (wrong) return api.fail(400, wrong);
    const b = ctx.body;
    const record = { _id: newId(ctx.state, 'task'), create: Date.now(), title: b.title, body: b.body,
      color: b.color, assignedTo: b.assigned_to };
    book(ctx.state).tasks[record._id] = record;
    return api.ok(record);
  }));

  api.route('DELETE', '/v1/note/:id', api.guarded((ctx) => {
    const notes = book(ctx.state).notes;
    const stored = notes[ctx.params.id];
    if (!stored) return api.fail(404, 'یادداشت مورد نظر یافت نشد.');
    delete notes[ctx.params.id];
    return api.ok(stored);
  }));

  api.route('DELETE', '/v1/task/:id', api.guarded((ctx) => {
    if (!managerLevel(ctx)) return api.fail(403, 'دسترسی شما به این بخش توسط مدیریت محدود شده است.');
    const tasks = book(ctx.state).tasks;
    const stored = tasks[ctx.params.id];
    if (!stored) return api.fail(404, 'وظیفه مورد نظر یافت نشد.');
    delete tasks[ctx.params.id];
    return api.ok(stored);
  }));

  // {task_id, description}: the task is done by the signed-in user; answers the done task.
  api.route('PUT', '/v1/task/done', api.guarded((ctx) => {
    const wrong = fault(ctx.body, ['task_id', 'description'], { task_id: isText, description: isText });
    if (wrong) return api.fail(400, wrong);
    const tasks = book(ctx.state).tasks;
    const stored = tasks[ctx.body.task_id];
    if (!stored) return api.fail(404, 'وظیفه مورد نظر یافت نشد.');
    if (stored.doneBy) return api.fail(400, 'این وظیفه انجام شده است.');
    const b = binding(ctx);
    const record = Object.assign({}, stored, { doneBy: b ? (b.agent_id || b.user_id) : (book(ctx.state).owner || 'owner-1'),
      description: ctx.body.description, endDate: Date.now() });
    tasks[record._id] = record;
    return api.ok(record);
  }));

  api.route('PUT', '/v1/task/:id', api.guarded((ctx) => {
    if (!managerLevel(ctx)) return api.fail(403, 'دسترسی شما به این بخش توسط مدیریت محدود شده است.');
    const tasks = book(ctx.state).tasks;
    const stored = tasks[ctx.params.id];
    if (!stored) return api.fail(404, 'وظیفه مورد نظر یافت نشد.');
    if (stored.doneBy) return api.fail(400, 'این وظیفه انجام شده است.');
    const wrong = fault(ctx.body, TASK_KEYS, taskTypes);
    if (wrong) return api.fail(400, wrong);
    const b = ctx.body;
    const record = Object.assign({}, stored, { title: b.title, body: b.body, color: b.color, assignedTo: b.assigned_to });
    tasks[ctx.params.id] = record;
    return api.ok(record);
  }));
};

// A demo note with today_at ("hh:mm") gets its alarm today at that local time, so the demo's
// today's notes are never empty.
module.exports.withTodaysAlarms = function (notes) {
  return notes.map((n) => {
    if (typeof n.today_at !== 'string') return n;
    const [h, m] = n.today_at.split(':').map(Number);
    const at = new Date();
    at.setHours(h, m, 0, 0);
    const out = Object.assign({}, n, { date: { alarm: at.getTime() } });
    delete out.today_at;
    return out;
  });
};
