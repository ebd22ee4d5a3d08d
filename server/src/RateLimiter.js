'use strict';
// Token buckets: each kind of request may come in a burst of `burst`, then at `perSecond` on
// average. A request beyond that is answered at once with a refusal; nothing waits.

class TokenBucket {
  constructor({ burst, perSecond }, now) {
    this.burst = burst;
    this.perSecond = perSecond;
    this.tokens = burst;
    this.stamp = now;
  }

  // True when the request may go ahead; otherwise the seconds until it could.
  take(now) {
    this.tokens = Math.min(this.burst, this.tokens + ((now - this.stamp) / 1000) * this.perSecond);
    this.stamp = now;
    if (this.tokens >= 1) {
      this.tokens -= 1;
      return true;
    }
    return Math.ceil((1 - this.tokens) / this.perSecond);
  }

  full(now) {
    return this.tokens + ((now - this.stamp) / 1000) * this.perSecond >= this.burst;
  }
}

// The limits in force unless the operator sets others (RATE_LIMITS): per connection and per
// client address, for saves, board requests and the players and tokens an address creates.
const DEFAULT_LIMITS = {
  savePerConnection: { burst: 10, perSecond: 0.5 },
  boardPerConnection: { burst: 10, perSecond: 1 },
  savePerAddress: { burst: 100, perSecond: 10 },
  boardPerAddress: { burst: 100, perSecond: 20 },
  newPlayerPerAddress: { burst: 20, perSecond: 1 / 30 },
  newTokenPerAddress: { burst: 20, perSecond: 1 / 30 },
};

function readLimits(overrides = {}) {
  const limits = structuredClone(DEFAULT_LIMITS);
  for (const [key, value] of Object.entries(overrides)) {
    if (!Object.hasOwn(DEFAULT_LIMITS, key)) throw new Error(`unknown rate limit ${key}`);
    for (const field of ['burst', 'perSecond']) {
      if (value[field] === undefined) continue;
      if (typeof value[field] !== 'number' || !(value[field] > 0)) throw new Error(`${key}.${field} must be a positive number`);
      limits[key][field] = value[field];
    }
  }
  return limits;
}

// Buckets of one kind keyed by address, forgotten again once they are full (an address that
// has been quiet long enough is back at its burst anyway).
class AddressBuckets {
  constructor(limit) {
    this.limit = limit;
    this.buckets = new Map();
  }

  take(address, now) {
    let bucket = this.buckets.get(address);
    if (!bucket) {
      bucket = new TokenBucket(this.limit, now);
      this.buckets.set(address, bucket);
    }
    return bucket.take(now);
  }

  sweep(now) {
    for (const [address, bucket] of this.buckets) if (bucket.full(now)) this.buckets.delete(address);
  }
}

module.exports = { TokenBucket, AddressBuckets, DEFAULT_LIMITS, readLimits };
