// SPDX-License-Identifier: MIT
// Holds the page's timers still: put into the page before its scripts run,
// it replaces setTimeout with a queue that only runs when the test advances
// the clock. The program's 100 ms animation timer then fires exactly when a
// test says, so a frame can be taken at a chosen tick. The program reads no
// clock of its own.
export function holdPageTimers() {
  const pending = [];  // {id, due, run}, in the order they fall due
  let now = 0;
  let nextId = 1;
  window.setTimeout = (callback, delay = 0, ...args) => {
    const id = nextId++;
    pending.push({id, due: now + Math.max(0, Number(delay) || 0), run: () => callback(...args)});
    pending.sort((a, b) => a.due - b.due || a.id - b.id);
    return id;
  };
  window.clearTimeout = (id) => {
    const index = pending.findIndex((timer) => timer.id === id);
    if (index >= 0) pending.splice(index, 1);
  };
  window.heldClock = {
    pendingTimers: () => pending.length,
    // Runs, in order, every timer that falls due within the next `ms`.
    advance(ms) {
      const end = now + ms;
      while (pending.length > 0 && pending[0].due <= end) {
        const timer = pending.shift();
        now = timer.due;
        timer.run();
      }
      now = end;
    },
  };
}
