// The Node side of the codec benchmark: one SocketCluster frame text, parsed with JSON.parse and dispatched
// by its event code into a per-code "stream" (the last payload of each code).
//   node bench/node_decode.js '<frame text>' [iterations]
//     prints one JSON line: {"framesPerSecond": ..., "iterations": ...}
//   node bench/node_decode.js '<frame text>' --turns
//     warms up, prints "ready", then for each line N read from stdin runs N frames and prints one JSON line
//     {"seconds": ...} (the time of those N frames), so that a caller can run its own turns in between.
'use strict';

const frame = process.argv[2];
if (!frame) {
  console.error('usage: node_decode.js <frame text> [iterations | --turns]');
  process.exit(2);
}

const decodedCodes = [2, 4, 5, 7, 9, 14, 21, 27, 32, 37];
const streams = new Map();
for (const code of [1, 2, 4, 5, 7, 8, 9, 14, 21, 27, 31, 32, 33, 34, 37]) {
  streams.set(code, null);
}
let notices = 0;

function onFrame(text) {
  const message = JSON.parse(text);
  if (message.event !== '#publish' || !message.data || typeof message.data.data !== 'object') {
    return;
  }
  const payload = message.data.data;
  const code = payload.event;
  if (decodedCodes.includes(code)) {
    streams.set(code, payload);
  }
  notices++;
}

function run(iterations) {
  const start = process.hrtime.bigint();
  for (let i = 0; i < iterations; i++) {
    onFrame(frame);
  }
  return Number(process.hrtime.bigint() - start) / 1e9;
}

run(50000);
if (streams.get(7) === null || notices === 0) {
  console.error('the frame did not reach the stream of its code');
  process.exit(1);
}

if (process.argv[3] === '--turns') {
  console.log('ready');
  const lines = require('readline').createInterface({ input: process.stdin });
  lines.on('line', (line) => {
    const iterations = Number(line);
    if (!(iterations > 0)) {
      lines.close();
      return;
    }
    console.log(JSON.stringify({ seconds: run(iterations) }));
  });
} else {
  const iterations = Number(process.argv[3] || 500000);
  console.log(JSON.stringify({ framesPerSecond: iterations / run(iterations), iterations }));
}
