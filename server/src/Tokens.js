'use strict';
// Access tokens: 256 random bits as base64url text (43 characters). The server keeps only
// their SHA-256, so a copy of the database gives nobody a working token.
const crypto = require('node:crypto');

const TOKEN_PATTERN = /^[A-Za-z0-9_-]{43}$/;

function newToken() {
  return crypto.randomBytes(32).toString('base64url');
}

function hashToken(token) {
  return crypto.createHash('sha256').update(token, 'utf8').digest('hex');
}

// The hash of a token the client presented in its handshake, or null when it has none or
// sent something that is not one of ours.
function presentedTokenHash(auth) {
  const token = auth && typeof auth === 'object' ? auth.token : undefined;
  return typeof token === 'string' && TOKEN_PATTERN.test(token) ? hashToken(token) : null;
}

// New player ids: 128 random bits as 32 lowercase hexadecimal digits.
function newPlayerId() {
  return crypto.randomBytes(16).toString('hex');
}

module.exports = { TOKEN_PATTERN, newToken, hashToken, presentedTokenHash, newPlayerId };
