'use strict';
// Checks of the bodies the game client sends. Each check returns null when the value is
// acceptable, or the text that goes back to the client in `msg`.

const INT32_MIN = -2147483648;
const INT32_MAX = 2147483647;
const MAX_NAME_LENGTH = 64;
const MAX_PLAYER_ID_LENGTH = 64;
const PLAYER_ID_PATTERN = /^[A-Za-z0-9_-]+$/;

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
  return {
    playerId: readPlayerId(body),
    name: readString(body, 'name', MAX_NAME_LENGTH),
    appVersion: readInt(body, 'appVersion'),
    platform: readInt(body, 'platform'),
    collectedCoin: readInt64(body, 'collectedCoin'),
    destroyedBlock: readInt(body, 'destroyedBlock'),
    killedEnemy: readInt(body, 'killedEnemy'),
    buyPower: readInt(body, 'buyPower'),
    buyBullet: readInt(body, 'buyBullet'),
    buyShowHiddenBlock: readInt(body, 'buyShowHiddenBlock'),
    coin: readInt64(body, 'coin'),
    totalScore: readInt(body, 'totalScore'),
    lastLevelUnlock: readInt(body, 'lastLevelUnlock'),
  };
}

const MAX_PAGE_SIZE = 100;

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

module.exports = { BadRequest, isObject, readSavePlayerInfo, readGetLeaderBoard, readAppConfig, INT32_MAX };
