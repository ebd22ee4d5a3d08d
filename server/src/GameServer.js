'use strict';
// The game server: one Socket.IO event "msg" whose single argument is the JSON text of an
// envelope {"name": ..., "body": ...}. Client names begin with CS_, answers with SC_.
const fs = require('node:fs');
const http = require('node:http');
const { Server } = require('socket.io');
const { PlayerStore } = require('./PlayerStore');
const { BadRequest, isObject, readSavePlayerInfo, readGetLeaderBoard } = require('./Validation');

const STATUS_OK = 0;
const STATUS_BAD_REQUEST = 1;
const STATUS_UNKNOWN_MESSAGE = 2;
const STATUS_SERVER_ERROR = 3;

// An envelope longer than this is refused before it is parsed; a full save is about 300 bytes.
const MAX_ENVELOPE_LENGTH = 16 * 1024;
// The answer to a message the server cannot attribute to any exchange.
const ERROR_NAME = 'SC_ERROR';

function answerBody(status, msg, fields = {}) {
  return { status, msg, accessToken: null, ...fields };
}

class GameServer {
  constructor({ dbPath, appConfig, pingInterval = 25000, pingTimeout = 20000, recordPath = null, log = () => {} }) {
    this.appConfig = appConfig;
    this.recordPath = recordPath;
    this.log = log;
    this.store = new PlayerStore(dbPath);
    this.httpServer = http.createServer((req, res) => {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('Bricklands game server\n');
    });
    this.io = new Server(this.httpServer, {
      pingInterval,
      pingTimeout,
      maxHttpBufferSize: 1e6,
      serveClient: false,
      cors: { origin: false },
    });
    this.refusing = false;
    this.io.use((socket, next) => (this.refusing ? next(new Error('connections refused for the test')) : next()));
    this.io.on('connection', (socket) => this.onConnection(socket));
  }

  listen(port, host = '127.0.0.1') {
    return new Promise((resolve, reject) => {
      this.httpServer.once('error', reject);
      this.httpServer.listen(port, host, () => {
        this.httpServer.off('error', reject);
        resolve(this.httpServer.address().port);
      });
    });
  }

  async close() {
    await new Promise((resolve) => this.io.close(() => resolve()));
    this.store.close();
  }

  record(entry) {
    if (!this.recordPath) return;
    fs.appendFileSync(this.recordPath, JSON.stringify({ time: Date.now(), ...entry }) + '\n');
  }

  onConnection(socket) {
    this.record({ kind: 'connect', id: socket.id });
    socket.onAny((event, ...args) => {
      this.record({ kind: 'event', id: socket.id, event, args });
      if (event !== 'msg') {
        this.log(`ignored event "${event}" from ${socket.id}`);
        return;
      }
      this.onMessage(socket, args);
    });
    socket.on('disconnect', (reason) => this.record({ kind: 'disconnect', id: socket.id, reason }));
  }

  send(socket, name, body) {
    socket.emit('msg', JSON.stringify({ name, body }));
  }

  onMessage(socket, args) {
    const raw = args[0];
    let envelope = raw;
    if (typeof raw === 'string') {
      if (raw.length > MAX_ENVELOPE_LENGTH) {
        return this.send(socket, ERROR_NAME, answerBody(STATUS_BAD_REQUEST, 'message too large'));
      }
      try {
        envelope = JSON.parse(raw);
      } catch {
        return this.send(socket, ERROR_NAME, answerBody(STATUS_BAD_REQUEST, 'message is not JSON'));
      }
    }
    if (!isObject(envelope) || typeof envelope.name !== 'string') {
      return this.send(socket, ERROR_NAME, answerBody(STATUS_BAD_REQUEST, 'message has no name'));
    }
    let body = envelope.body;
    if (typeof body === 'string') {
      try {
        body = JSON.parse(body);
      } catch {
        body = undefined;
      }
    }
    const handler = this.handlers()[envelope.name];
    if (!handler) {
      return this.send(socket, ERROR_NAME, answerBody(STATUS_UNKNOWN_MESSAGE, `unknown message ${envelope.name.slice(0, 64)}`));
    }
    const answerName = 'SC_' + envelope.name.slice(3);
    if (!isObject(body)) {
      return this.send(socket, answerName, answerBody(STATUS_BAD_REQUEST, 'message body must be a JSON object'));
    }
    try {
      this.send(socket, answerName, handler(socket, body));
    } catch (err) {
      if (err instanceof BadRequest) {
        this.send(socket, answerName, answerBody(STATUS_BAD_REQUEST, err.message));
      } else {
        this.log(`error in ${envelope.name}: ${err && err.stack ? err.stack : err}`);
        this.send(socket, answerName, answerBody(STATUS_SERVER_ERROR, 'server error'));
      }
    }
  }

  handlers() {
    return {
      CS_INIT_SESSION: () => answerBody(STATUS_OK, null, { appConfig: this.appConfig }),
      CS_SAVE_PLAYER_INFO: (socket, body) => {
        const playerId = this.store.save(readSavePlayerInfo(body));
        socket.data.playerId = playerId;
        return answerBody(STATUS_OK, null, { playerId });
      },
      CS_GET_LEADER_BOARD: (socket, body) => {
        const request = readGetLeaderBoard(body);
        return answerBody(STATUS_OK, null, {
          type: request.type,
          list: this.store.leaderBoard(request.page, request.pageSize),
          myItem: this.store.entry(socket.data.playerId),
        });
      },
    };
  }

  // Stops the heartbeat of every open connection, and any answer on it, so that clients can be
  // tested against a server that has gone quiet. New connections behave normally.
  silence() {
    for (const socket of this.io.of('/').sockets.values()) {
      const conn = socket.conn;
      clearTimeout(conn.pingIntervalTimer);
      clearTimeout(conn.pingTimeoutTimer);
      conn.pingIntervalTimer = null;
      conn.pingTimeoutTimer = null;
      conn.schedulePing = () => {};
      conn.resetPingTimeout = () => {};
      socket.removeAllListeners();
      socket.offAny();
    }
  }

  // Test commands, one JSON object per line: send raw Engine.IO message data, emit an event,
  // emit a long text, drop the clients, go quiet, or refuse new clients.
  control(command) {
    const sockets = [...this.io.of('/').sockets.values()];
    switch (command.cmd) {
      case 'raw':
        for (const s of sockets) s.conn.send(String(command.data));
        break;
      case 'emit':
        for (const s of sockets) s.emit(String(command.event), command.arg);
        break;
      case 'big':
        for (const s of sockets) s.emit('msg', 'x'.repeat(Number(command.bytes) || 0));
        break;
      case 'disconnect':
        for (const s of sockets) s.disconnect(true);
        break;
      case 'silence':
        this.silence();
        break;
      case 'refuse':
        this.refusing = Boolean(command.on ?? true);
        break;
      default:
        throw new Error(`unknown command ${command.cmd}`);
    }
  }
}

module.exports = { GameServer, STATUS_OK, STATUS_BAD_REQUEST, STATUS_UNKNOWN_MESSAGE, STATUS_SERVER_ERROR };
