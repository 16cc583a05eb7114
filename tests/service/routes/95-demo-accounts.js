'use strict';
// The demo's accounts each get their own records. The independent account keeps the desk of
// demo/desk.json as the other seeders left it (generated files and their owners included); the
// agency manager, and so its members, get a copy of it under ids of their own, so one account's
// synchronisation never re-owns another's cabinets nor shows its notes. The member's personal
// account and any new number start empty; the fresh agency keeps its own (byMobile).
// Runs after every other seeder (the routes load in name order).

const MANAGER = 'u-manager';
const INDEPENDENT = 'u-independent';

// A deep copy in which every demo record id ("demo-p1", "demo-k3" …) gets the account's prefix
// and the independent account's references become the manager's.
function copyFor(value, prefix) {
  if (Array.isArray(value)) return value.map((v) => copyFor(v, prefix));
  if (value && typeof value === 'object') {
    const out = {};
    for (const [k, v] of Object.entries(value)) out[k] = copyFor(v, prefix);
    return out;
  }
  if (typeof value !== 'string') return value;
  if (/^demo-[a-z]+\d+$/.test(value)) return value.replace(/^demo-/, `demo-${prefix}-`);
  if (value === INDEPENDENT) return MANAGER;
  return value;
}

module.exports = function (api) {
  api.seed((state, { demo }) => {
    const initial = state.data.initial;
    if (!demo || !initial || !initial.records) return;
    const manager = copyFor(initial.records, 'm');
    // The manager's notes are its own already.
    initial.byAccount = { [INDEPENDENT]: initial.records, [MANAGER]: manager };
    initial.ownOnly = true;
    // The manager's file notes can be edited and deleted like the independent account's.
    if (state.data.property_notes) {
      for (const note of manager.property_activity || []) state.data.property_notes[note._id] = Object.assign({}, note);
    }
  });
};

module.exports.copyFor = copyFor;
