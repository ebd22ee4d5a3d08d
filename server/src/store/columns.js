'use strict';
// The players' table as both databases keep it: record member, column, in the order of the
// save message. Shared by the two stores so that they cannot drift apart.
const RECORD_COLUMNS = [
  ['name', 'name'],
  ['appVersion', 'app_version'],
  ['platform', 'platform'],
  ['collectedCoin', 'collected_coin'],
  ['destroyedBlock', 'destroyed_block'],
  ['killedEnemy', 'killed_enemy'],
  ['buyPower', 'buy_power'],
  ['buyBullet', 'buy_bullet'],
  ['buyShowHiddenBlock', 'buy_show_hidden_block'],
  ['coin', 'coin'],
  ['totalScore', 'total_score'],
  ['lastLevelUnlock', 'last_level_unlock'],
];

// The members of a board entry, in the order the answer carries them.
const BOARD_SELECT = `player_id AS "playerId", coin, destroyed_block AS "destroyedBlock",
  killed_enemy AS "killedEnemy", total_score AS "totalScore"`;

// Players with more points come first; equal scores are ordered by id so that every player
// has one place. The index players_by_score serves exactly this order.
const BOARD_ORDER = 'total_score DESC, player_id';

// Version 1 is the table of the first servers, which had no owners; version 2 adds the owner
// of each record, the issued tokens and the id of the version table itself.
const SCHEMA_VERSION = 2;

function boardEntry(row, rank) {
  return {
    rank,
    playerId: row.playerId,
    coin: Number(row.coin),
    destroyedBlock: Number(row.destroyedBlock),
    killedEnemy: Number(row.killedEnemy),
    totalScore: Number(row.totalScore),
  };
}

module.exports = { RECORD_COLUMNS, BOARD_SELECT, BOARD_ORDER, SCHEMA_VERSION, boardEntry };
