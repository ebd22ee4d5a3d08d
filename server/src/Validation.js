'use strict';
// Checks of the bodies the game client sends. Each check returns null when the value is
// acceptable, or the text that goes back to the client in `msg`.

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;
const MAX_NAME_LENGTH = 64;
// Ids the server hands out are 32 lowercase hexadecimal digits; older servers used other
// texts of this alphabet, so a save may name any id of up to 64 such characters.
const MAX_PLAYER_ID_LENGTH = 64;
const PLAYER_ID_PATTERN = /^[A-Za-z0-9_-]+$/;

// What the game can reach. A level pays 50 to 100 points for each coin, brick, enemy or
// power-up and 1000 for a boss, plus the flag bonus; a million points is far beyond what one
// level of 250 seconds holds, so the sum of the high scores stays below that many per unlocked
// level. Lifetime counters only grow with play and are bounded by their type; a booster stock
// beyond 100000 could not be bought with the coins of a lifetime.
const MAX_LEVEL = 80;
const MAX_SCORE_PER_LEVEL = 1000000;
const MAX_BOOSTER_STOCK = 100000;
// The balance may fall below zero (the record allows it) but not beyond what the client's
// 64-bit counter and a JSON number both hold exactly.
const MAX_COIN = Number.MAX_SAFE_INTEGER;

class BadRequest extends Error {}

function isObject(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// Members that are absent take their default (the client's JSON rules); present ones must
// have the right type.
function readInt(body, key, { min = 0, max = INT32_MAX } = {}) {
  const value = body[key];
  if (value === undefined || value === null) return 0;
  if (typeof value !== 'number' || !Number.isInteger(value)) {
    throw new BadRequest(`${key} must be an integer`);
  }
  if (value < min || value > max) throw new BadRequest(`${key} is out of range`);
  return value;
}

function readInt64(body, key) {
  return readInt(body, key, { min: 0, max: Number.MAX_SAFE_INTEGER });
}

// Display names: control, format and bidirectional-override characters go, runs of white
// space become one space, and the result is trimmed; an empty name is no name.
function cleanName(value) {
  if (value === null) return null;
  const cleaned = value
    .normalize('NFC')
    .replace(/[\p{Cc}\p{Cf}\p{Co}\p{Cs}]/gu, '')
    .replace(/\s+/gu, ' ')
    .trim();
  return cleaned === '' ? null : cleaned;
}

function readString(body, key, maxLength) {
  const value = body[key];
  if (value === undefined || value === null) return null;
  if (typeof value !== 'string') throw new BadRequest(`${key} must be a string or null`);
  if (value.length > maxLength) throw new BadRequest(`${key} is longer than ${maxLength} characters`);
  return value;
}

function readPlayerId(body) {
  const id = readString(body, 'playerId', MAX_PLAYER_ID_LENGTH);
  if (id === null || id === '') return null;
  if (!PLAYER_ID_PATTERN.test(id)) throw new BadRequest('playerId has characters outside A-Z, a-z, 0-9, _ and -');
  return id;
}

function readSavePlayerInfo(body) {
  const booster = { min: 0, max: MAX_BOOSTER_STOCK };
  // A record without the member is at the first level, where every new player starts.
  const lastLevelUnlock = body.lastLevelUnlock === undefined || body.lastLevelUnlock === null
    ? 1 : readInt(body, 'lastLevelUnlock', { min: 1, max: MAX_LEVEL });
  return {
    playerId: readPlayerId(body),
    name: cleanName(readString(body, 'name', MAX_NAME_LENGTH)),
    appVersion: readInt(body, 'appVersion'),
    platform: readInt(body, 'platform'),
    collectedCoin: readInt64(body, 'collectedCoin'),
    destroyedBlock: readInt(body, 'destroyedBlock'),
    killedEnemy: readInt(body, 'killedEnemy'),
    buyPower: readInt(body, 'buyPower', booster),
    buyBullet: readInt(body, 'buyBullet', booster),
    buyShowHiddenBlock: readInt(body, 'buyShowHiddenBlock', booster),
    coin: readInt(body, 'coin', { min: -MAX_COIN, max: MAX_COIN }),
    totalScore: readInt(body, 'totalScore', { min: 0, max: lastLevelUnlock * MAX_SCORE_PER_LEVEL }),
    lastLevelUnlock,
  };
}

const MAX_PAGE_SIZE = 100;
// The board is read from its index a page at a time; deep pages would walk that far into it.
const MAX_BOARD_OFFSET = 10000;

function readGetLeaderBoard(body) {
  const request = {
    type: readInt(body, 'type', { min: INT32_MIN }),
    page: readInt(body, 'page'),
    pageSize: readInt(body, 'pageSize'),
    countryCode: readString(body, 'countryCode', 8),
  };
  if (request.pageSize < 1 || request.pageSize > MAX_PAGE_SIZE) {
    throw new BadRequest(`pageSize must be between 1 and ${MAX_PAGE_SIZE}`);
  }
  if (request.page * request.pageSize > MAX_BOARD_OFFSET) {
    throw new BadRequest(`the board shows its first ${MAX_BOARD_OFFSET} places only`);
  }
  return request;
}

// The session configuration file: the four members of the client's configuration record.
function readAppConfig(value) {
  if (!isObject(value)) throw new BadRequest('the configuration must be a JSON object');
  const config = {
    newAdsVersion32: readInt(value, 'newAdsVersion32', { min: INT32_MIN }),
    newAdsVersion64: readInt(value, 'newAdsVersion64', { min: INT32_MIN }),
    ratioShowAds: 100.0,
    extData: readString(value, 'extData', 4096),
  };
  if (value.ratioShowAds !== undefined && value.ratioShowAds !== null) {
    if (typeof value.ratioShowAds !== 'number' || !Number.isFinite(value.ratioShowAds)) {
      throw new BadRequest('ratioShowAds must be a number');
    }
    config.ratioShowAds = value.ratioShowAds;
  }
  return config;
}

module.exports = {
  BadRequest, isObject, cleanName, readSavePlayerInfo, readGetLeaderBoard, readAppConfig,
  INT32_MAX, MAX_LEVEL, MAX_SCORE_PER_LEVEL, MAX_BOOSTER_STOCK,
};
