'use strict';
// What both scripts share: the command line, the report lines, time limits and the client's connection to the
// local server (TLS trusting its CA, the session token in the query, SocketCluster protocol version 1).

const fs = require('fs');
const socketClusterClient = require('socketcluster-client');

function option(name) {
  const index = process.argv.indexOf('--' + name);
  return index >= 0 ? process.argv[index + 1] : undefined;
}

function report(line) {
  process.stdout.write(line + '\n');
}

function fail(what) {
  report('FAIL ' + what);
  process.exit(1);
}

function withTimeout(promise, what, ms = 10000) {
  return Promise.race([
    promise,
    new Promise((_, reject) => setTimeout(() => reject(new Error('timed out: ' + what)), ms)),
  ]);
}

function connect() {
  return socketClusterClient.create({
    hostname: '127.0.0.1',
    port: Number(option('port')),
    secure: true,
    path: '/socket/socketcluster/',
    query: {token: option('token')},
    protocolVersion: 1,
    autoReconnect: false,
    connectTimeout: 5000,
    ackTimeout: 5000,
    wsOptions: {ca: fs.readFileSync(option('ca'))},
  });
}

module.exports = {option, report, fail, withTimeout, connect};
