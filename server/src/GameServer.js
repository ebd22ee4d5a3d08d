'use strict';
// The game server: one Socket.IO event "msg" whose single argument is the JSON text of an
// envelope {"name": ..., "body": ...}. Client names begin with CS_, answers with SC_.
//
// Each player record belongs to the access token that created it. The token is handed out in
// the accessToken member of the answer that issued it and comes back in the handshake's auth
// payload ({"token": ...}) on every later connection; the server keeps only its hash.
const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const { Server } = require('socket.io');
const { openStore } = require('./store/openStore');
const { BadRequest, isObject, readSavePlayerInfo, readGetLeaderBoard } = require('./Validation');
const { newToken, hashToken, presentedTokenHash } = require('./Tokens');
const { TokenBucket, AddressBuckets, readLimits } = require('./RateLimiter');
const { clientText } = require('./Log');

const STATUS_OK = 0;
const STATUS_BAD_REQUEST = 1;
const STATUS_UNKNOWN_MESSAGE = 2;
const STATUS_SERVER_ERROR = 3;
const STATUS_TOO_MANY_REQUESTS = 4;

// An envelope longer than this is refused before it is read; a full save is about 300 bytes.
const MAX_ENVELOPE_LENGTH = 16 * 1024;
// What one Socket.IO packet may carry at most; the envelope limit applies inside it.
const MAX_PACKET_BYTES = 64 * 1024;
// The answer to a message the server cannot attribute to any exchange.
const ERROR_NAME = 'SC_ERROR';
// How long stopping waits for the answers in flight.
const DRAIN_TIMEOUT_MS = 4000;
const SWEEP_INTERVAL_MS = 60000;
// A connection that keeps sending what is refused (a burst of this many refusals, then more
// than a few a second) is a flood, not a game: it is dropped.
const FLOOD_LIMIT = { burst: 50, perSecond: 5 };
// Refusals of one connection are logged once a second at most, with a count of the rest.
const REFUSAL_LOG_INTERVAL_MS = 1000;
// Pages of the board are the same for every asker: each is read once and kept this long.
const BOARD_CACHE_MS = 1000;
const BOARD_CACHE_PAGES = 256;

class Refused extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

function answerBody(status, msg, fields = {}) {
  return { status, msg, accessToken: null, ...fields };
}

class GameServer {
  // Opens the database (dbPath for SQLite, databaseUrl for PostgreSQL, or a store already
  // open) and builds the server; listen() starts it.
  static async open({ dbPath, databaseUrl, store, ...options }) {
    return new GameServer({ ...options, store: store ?? (await openStore({ databaseUrl, sqliteFile: dbPath })) });
  }

  constructor({
    store, appConfig, pingInterval = 25000, pingTimeout = 20000, recordPath = null, log = () => {},
    limits = readLimits(), tls = null, trustProxy = false, testControl = false, boardCacheMs = BOARD_CACHE_MS,
  }) {
    this.boardCacheMs = boardCacheMs;
    this.boardCache = new Map();
    this.store = store;
    this.appConfig = appConfig;
    this.recordPath = recordPath;
    this.log = log;
    this.limits = limits;
    this.trustProxy = trustProxy;
    this.testControl = testControl;
    this.addressBuckets = Object.fromEntries(
      ['savePerAddress', 'boardPerAddress', 'newPlayerPerAddress', 'newTokenPerAddress'].map((k) => [k, new AddressBuckets(limits[k])]),
    );
    this.sweeper = setInterval(() => this.sweep(), SWEEP_INTERVAL_MS).unref();
    this.inFlight = new Set();
    this.draining = false;
    this.refusing = false;
    const onRequest = (req, res) => this.onHttpRequest(req, res);
    this.httpServer = tls ? https.createServer({ cert: tls.cert, key: tls.key }, onRequest) : http.createServer(onRequest);
    this.io = new Server(this.httpServer, {
      pingInterval,
      pingTimeout,
      maxHttpBufferSize: MAX_PACKET_BYTES,
      serveClient: false,
      cors: { origin: false },
    });
    this.io.use((socket, next) => this.admit(socket, next));
    this.io.on('connection', (socket) => this.onConnection(socket));
    this.handlers = new Map([
      ['CS_INIT_SESSION', (socket) => this.initSession(socket)],
      ['CS_SAVE_PLAYER_INFO', (socket, body) => this.savePlayerInfo(socket, body)],
      ['CS_GET_LEADER_BOARD', (socket, body) => this.getLeaderBoard(socket, body)],
    ]);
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

  // Stops taking connections, answers what is in flight (for a few seconds at most), then
  // closes every connection and the database.
  async close() {
    if (this.closing) return this.closing;
    this.closing = (async () => {
      this.draining = true;
      clearInterval(this.sweeper);
      this.httpServer.close();
      const pending = Promise.allSettled([...this.inFlight]);
      await Promise.race([pending, new Promise((resolve) => setTimeout(resolve, DRAIN_TIMEOUT_MS).unref())]);
      await new Promise((resolve) => this.io.close(() => resolve()));
      await this.store.close();
    })();
    return this.closing;
  }

  // GET /healthz: 200 when the database answers, 503 when it does not or the server stops.
  onHttpRequest(req, res) {
    const url = (req.url || '').split('?')[0];
    if (url !== '/healthz' || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('Bricklands game server\n');
      return;
    }
    const answer = (status, text) => {
      res.writeHead(status, { 'Content-Type': 'text/plain', 'Cache-Control': 'no-store' });
      res.end(req.method === 'HEAD' ? undefined : text);
    };
    if (this.draining) return answer(503, 'stopping\n');
    this.store.ping().then(
      () => answer(200, `ok ${this.store.kind}\n`),
      (err) => {
        this.log(`health check: the database does not answer: ${err.message}`);
        answer(503, 'database unavailable\n');
      },
    );
  }

  // The client's address: the socket's peer, or behind a trusted proxy the address that proxy
  // saw (the last entry it added to X-Forwarded-For).
  addressOf(socket) {
    const forwarded = socket.handshake.headers['x-forwarded-for'];
    if (this.trustProxy && typeof forwarded === 'string' && forwarded.trim()) {
      return forwarded.split(',').pop().trim();
    }
    return socket.handshake.address;
  }

  async admit(socket, next) {
    if (this.refusing) return next(new Error('connections refused for the test'));
    if (this.draining) return next(new Error('the server is stopping'));
    socket.data.address = this.addressOf(socket);
    socket.data.owner = null;
    const hash = presentedTokenHash(socket.handshake.auth);
    if (hash) {
      try {
        if (await this.store.hasTokenHash(hash)) socket.data.owner = hash;
      } catch (err) {
        this.log(`cannot check the token of ${socket.id}: ${err.message}`);
        return next(new Error('the server cannot check sessions now'));
      }
    }
    next();
  }

  record(entry) {
    if (!this.recordPath) return;
    fs.appendFileSync(this.recordPath, JSON.stringify({ time: Date.now(), ...entry }) + '\n');
  }

  onConnection(socket) {
    const now = Date.now();
    socket.data.save = new TokenBucket(this.limits.savePerConnection, now);
    socket.data.board = new TokenBucket(this.limits.boardPerConnection, now);
    socket.data.flood = new TokenBucket(FLOOD_LIMIT, now);
    socket.data.queue = Promise.resolve();
    this.log(`connect ${socket.id} from ${socket.data.address}${socket.data.owner ? ' (known session)' : ''}`);
    this.record({ kind: 'connect', id: socket.id });
    socket.onAny((event, ...args) => {
      this.record({ kind: 'event', id: socket.id, event, args });
      // The game sends nothing but "msg"; anything else is refused without an answer.
      if (event !== 'msg') return this.refuse(socket, null, STATUS_BAD_REQUEST, 'unknown event', `event "${event}"`);
      this.onMessage(socket, args);
    });
    socket.on('disconnect', (reason) => {
      this.log(`disconnect ${socket.id}: ${reason}`);
      this.record({ kind: 'disconnect', id: socket.id, reason });
    });
  }

  // A token issued on this connection goes out with the next answer, whatever its outcome,
  // and with that one only.
  send(socket, name, body) {
    if (socket.data.issuedToken) {
      body.accessToken = socket.data.issuedToken;
      socket.data.issuedToken = null;
    }
    socket.emit('msg', JSON.stringify({ name, body }));
  }

  // Answers a request with a refusal (none when name is null), logs it (once a second at most
  // for one connection) and drops a connection that does nothing else.
  refuse(socket, name, status, reason, what = name) {
    const now = Date.now();
    if (socket.data.flood.take(now) !== true) {
      if (socket.connected) {
        this.log(`dropped ${socket.id} from ${socket.data.address}: it kept sending after its requests were refused`);
        socket.disconnect(true);
      }
      return;
    }
    if (now - (socket.data.refusalLoggedAt ?? 0) >= REFUSAL_LOG_INTERVAL_MS) {
      const more = socket.data.refusalsUnlogged ? ` (and ${socket.data.refusalsUnlogged} more refused since the last line)` : '';
      this.log(`refused ${clientText(what)} from ${socket.data.address} (${socket.id}): status ${status}, ${reason}${more}`);
      socket.data.refusalLoggedAt = now;
      socket.data.refusalsUnlogged = 0;
    } else {
      socket.data.refusalsUnlogged = (socket.data.refusalsUnlogged ?? 0) + 1;
    }
    if (name) this.send(socket, name, answerBody(status, reason));
  }

  onMessage(socket, args) {
    const raw = args[0];
    let envelope = raw;
    // An envelope sent as an object is held to the same size as one sent as text.
    const length = typeof raw === 'string' ? raw.length : JSON.stringify(raw ?? null).length;
    if (length > MAX_ENVELOPE_LENGTH) return this.refuse(socket, ERROR_NAME, STATUS_BAD_REQUEST, 'message too large');
    if (typeof raw === 'string') {
      try {
        envelope = JSON.parse(raw);
      } catch {
        return this.refuse(socket, ERROR_NAME, STATUS_BAD_REQUEST, 'message is not JSON');
      }
    }
    if (!isObject(envelope) || typeof envelope.name !== 'string') {
      return this.refuse(socket, ERROR_NAME, STATUS_BAD_REQUEST, 'message has no name');
    }
    const name = envelope.name;
    const handler = this.handlers.get(name);
    if (!handler) {
      return this.refuse(socket, ERROR_NAME, STATUS_UNKNOWN_MESSAGE, `unknown message ${clientText(name)}`, name);
    }
    const answerName = 'SC_' + name.slice(3);
    let body = envelope.body;
    if (typeof body === 'string') {
      try {
        body = JSON.parse(body);
      } catch {
        body = undefined;
      }
    }
    if (!isObject(body)) return this.refuse(socket, answerName, STATUS_BAD_REQUEST, 'message body must be a JSON object', name);
    const wait = this.rateLimit(socket, name);
    if (wait !== true) {
      return this.refuse(socket, answerName, STATUS_TOO_MANY_REQUESTS, `too many requests, try again in ${wait} s`, name);
    }
    // One connection's messages are answered in the order they came.
    const work = socket.data.queue.then(() => this.answer(socket, name, answerName, handler, body));
    socket.data.queue = work;
    this.inFlight.add(work);
    work.finally(() => this.inFlight.delete(work));
  }

  async answer(socket, name, answerName, handler, body) {
    try {
      this.send(socket, answerName, await handler(socket, body));
    } catch (err) {
      if (err instanceof BadRequest) {
        this.refuse(socket, answerName, STATUS_BAD_REQUEST, err.message, name);
      } else if (err instanceof Refused) {
        this.refuse(socket, answerName, err.status, err.message, name);
      } else {
        this.log(`error in ${name}: ${err && err.stack ? err.stack : err}`);
        this.send(socket, answerName, answerBody(STATUS_SERVER_ERROR, 'server error'));
      }
    }
  }

  // True when the message may go ahead, else the seconds to wait. Both the connection's own
  // bucket and its address's must have room.
  rateLimit(socket, name) {
    const kind = name === 'CS_SAVE_PLAYER_INFO' ? 'save' : name === 'CS_GET_LEADER_BOARD' ? 'board' : null;
    if (!kind) return true;
    const now = Date.now();
    const own = socket.data[kind].take(now);
    if (own !== true) return own;
    return this.addressBuckets[`${kind}PerAddress`].take(socket.data.address, now);
  }

  sweep() {
    const now = Date.now();
    for (const buckets of Object.values(this.addressBuckets)) buckets.sweep(now);
  }

  // The connection's token hash; a connection without one gets a new token, which its next
  // answer hands to the client.
  async ensureOwner(socket) {
    if (socket.data.owner) return socket.data.owner;
    const wait = this.addressBuckets.newTokenPerAddress.take(socket.data.address, Date.now());
    if (wait !== true) throw new Refused(STATUS_TOO_MANY_REQUESTS, `too many new sessions, try again in ${wait} s`);
    const token = newToken();
    const hash = hashToken(token);
    await this.store.addTokenHash(hash);
    socket.data.owner = hash;
    socket.data.issuedToken = token;
    return hash;
  }

  async initSession(socket) {
    try {
      await this.ensureOwner(socket);
    } catch (err) {
      // The configuration still goes out; the session gets its token with a later answer.
      if (!(err instanceof Refused)) throw err;
      this.log(`refused a new session to ${socket.data.address} (${socket.id}): ${err.message}`);
    }
    return answerBody(STATUS_OK, null, { appConfig: this.appConfig });
  }

  async savePlayerInfo(socket, body) {
    const record = readSavePlayerInfo(body);
    const owner = await this.ensureOwner(socket);
    let playerId = record.playerId;
    const outcome = playerId ? await this.store.update(record, owner) : 'missing';
    if (outcome === 'notOwner') throw new Refused(STATUS_BAD_REQUEST, 'not your record');
    if (outcome === 'missing') {
      const wait = this.addressBuckets.newPlayerPerAddress.take(socket.data.address, Date.now());
      if (wait !== true) throw new Refused(STATUS_TOO_MANY_REQUESTS, `too many new players, try again in ${wait} s`);
      playerId = await this.store.create(record, owner);
    }
    socket.data.playerId = playerId;
    return answerBody(STATUS_OK, null, { playerId });
  }

  async getLeaderBoard(socket, body) {
    const request = readGetLeaderBoard(body);
    const [list, myItem] = await Promise.all([
      this.boardPage(request.page, request.pageSize),
      this.store.entry(socket.data.playerId),
    ]);
    return answerBody(STATUS_OK, null, { type: request.type, list, myItem });
  }

  // A page of the board at most boardCacheMs old; askers at the same moment share one read.
  boardPage(page, pageSize) {
    if (!this.boardCacheMs) return this.store.leaderBoard(page, pageSize);
    const key = `${page}/${pageSize}`;
    const now = Date.now();
    const cached = this.boardCache.get(key);
    if (cached && now - cached.at < this.boardCacheMs) return cached.list;
    if (this.boardCache.size >= BOARD_CACHE_PAGES) this.boardCache.clear();
    const list = this.store.leaderBoard(page, pageSize);
    this.boardCache.set(key, { at: now, list });
    // A failed read is not kept.
    list.catch(() => this.boardCache.delete(key));
    return list;
  }

  // Test hook: stops the heartbeat of every open connection, and any answer on it, so that
  // clients can be tested against a server that has gone quiet. New connections behave
  // normally. Only a server started for the tests has it.
  silence() {
    if (!this.testControl) throw new Error('the silence hook exists for the tests only');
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
    if (!this.testControl) throw new Error('test commands exist for the tests only');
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

module.exports = {
  GameServer, STATUS_OK, STATUS_BAD_REQUEST, STATUS_UNKNOWN_MESSAGE, STATUS_SERVER_ERROR, STATUS_TOO_MANY_REQUESTS,
};
