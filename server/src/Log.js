'use strict';
// Log lines of the server: an ISO time stamp, then the text. Callers never pass tokens or
// message bodies; texts that came from a client are shortened and stripped of control
// characters by `clientText` first, so that they cannot forge lines of their own.

function makeLog(write = (text) => process.stderr.write(text)) {
  return (line) => write(`${new Date().toISOString()} ${line}\n`);
}

function clientText(value, max = 64) {
  const text = String(value);
  const cleaned = text.slice(0, max).replace(/[\u0000-\u001f\u007f]/g, '?');
  return text.length > max ? `${cleaned}...` : cleaned;
}

module.exports = { makeLog, clientText };
