'use strict';
// A player's place on the board without counting everyone above it. The ladder holds every
// STEP-th player of the board (score, id and place), walked again in the background every
// REFRESH_MS in small hops; a place is then the place of the nearest rung above the player
// plus the players between that rung and the player, counted from the index (at most about
// STEP of them). The count near the player is always current; the rung's place is as of its
// last walk, so a place can be off by the players who overtook the rung since then.
const STEP = 1000;
const REFRESH_MS = 10000;

// True when a comes before b on the board: more points first, then the smaller id.
function before(a, b) {
  return a.score > b.score || (a.score === b.score && a.playerId < b.playerId);
}

class RankLadder {
  // queries: { sample(after, skip), countBetween(from, to), countAbove(key) }, as the store
  // answers them; see SqliteStore.
  constructor(queries, { step = STEP, refreshMs = REFRESH_MS } = {}) {
    this.queries = queries;
    this.step = step;
    this.refreshMs = refreshMs;
    this.rungs = [];
    this.stopped = false;
  }

  // Walks the board once now, then keeps walking it in the background.
  async start() {
    await this.walk();
    this.schedule();
  }

  schedule() {
    if (this.stopped) return;
    this.timer = setTimeout(() => {
      this.walk().catch(() => {}).finally(() => this.schedule());
    }, this.refreshMs);
    this.timer.unref();
  }

  stop() {
    this.stopped = true;
    clearTimeout(this.timer);
  }

  // One walk down the board, a hop of `step` players at a time, letting other work run
  // between hops.
  async walk() {
    const rungs = [];
    let at = null;
    for (;;) {
      if (this.stopped) return;
      const next = await this.queries.sample(at, this.step - 1);
      if (!next) break;
      rungs.push({ ...next, rank: (rungs.length + 1) * this.step });
      at = next;
      await new Promise((resolve) => setImmediate(resolve));
    }
    this.rungs = rungs;
  }

  // The 1-based place of the player with this score and id.
  async rank(key) {
    let lo = 0;
    let hi = this.rungs.length;
    // The last rung at or before the player.
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (before(key, this.rungs[mid])) hi = mid;
      else lo = mid + 1;
    }
    if (lo === 0) return (await this.queries.countAbove(key)) + 1;
    const rung = this.rungs[lo - 1];
    if (rung.score === key.score && rung.playerId === key.playerId) return rung.rank;
    return rung.rank + (await this.queries.countBetween(rung, key)) + 1;
  }
}

module.exports = { RankLadder, before };
