// A very small X11 client over the display's local socket, for the two things the X tools
// at hand do not offer without a window manager: asking a window to close the way a title
// bar's close button does (a WM_DELETE_WINDOW client message), and a picture of the whole
// screen, native dialogs included (saved as PNG).
import { createConnection } from 'node:net';
import { deflateSync } from 'node:zlib';
import { writeFileSync } from 'node:fs';

const pad4 = (n) => (4 - (n % 4)) % 4;

class X11Connection {
  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.waiters = [];
    this.sequence = 0;
    socket.on('data', (chunk) => {
      this.buffer = Buffer.concat([this.buffer, chunk]);
      this.pump();
    });
    socket.on('error', (error) => this.failAll(error));
    socket.on('close', () => this.failAll(new Error('X connection closed')));
  }

  failAll(error) {
    for (const waiter of this.waiters.splice(0)) waiter.reject(error);
  }

  // Waits for `size(buffer)` bytes, where size may return undefined until it can tell.
  read(size) {
    return new Promise((resolve, reject) => {
      this.waiters.push({ size, resolve, reject });
      this.pump();
    });
  }

  pump() {
    while (this.waiters.length) {
      const waiter = this.waiters[0];
      const needed = waiter.size(this.buffer);
      if (needed === undefined || this.buffer.length < needed) return;
      const message = this.buffer.subarray(0, needed);
      this.buffer = this.buffer.subarray(needed);
      this.waiters.shift();
      waiter.resolve(Buffer.from(message));
    }
  }

  // Reads the next reply to a request, skipping events; an X error rejects.
  async reply() {
    for (;;) {
      const message = await this.read((b) => {
        if (b.length < 32) return undefined;
        return b[0] === 1 ? 32 + b.readUInt32LE(4) * 4 : 32;
      });
      if (message[0] === 1) return message;
      if (message[0] === 0) {
        throw new Error(`X error code ${message[1]} (major opcode ${message[10]}, bad value ${message.readUInt32LE(4)})`);
      }
      // Any other first byte is an event: not ours to handle.
    }
  }

  send(request) {
    this.sequence += 1;
    this.socket.write(request);
  }

  async setup() {
    const hello = Buffer.alloc(12);
    hello.write('l', 0); // little-endian
    hello.writeUInt16LE(11, 2);
    hello.writeUInt16LE(0, 4);
    this.socket.write(hello);
    const message = await this.read((b) => (b.length < 8 ? undefined : 8 + b.readUInt16LE(6) * 4));
    if (message[0] !== 1) {
      const reason = message.subarray(8, 8 + message[1]).toString();
      throw new Error(`X server refused the connection: ${reason}`);
    }
    const vendorLength = message.readUInt16LE(24);
    const formatCount = message[29];
    this.imageByteOrder = message[30];
    let offset = 40 + vendorLength + pad4(vendorLength);
    this.formats = [];
    for (let i = 0; i < formatCount; i++, offset += 8) {
      this.formats.push({ depth: message[offset], bitsPerPixel: message[offset + 1], scanlinePad: message[offset + 2] });
    }
    this.root = message.readUInt32LE(offset);
    this.width = message.readUInt16LE(offset + 20);
    this.height = message.readUInt16LE(offset + 22);
    this.rootDepth = message[offset + 38];
  }

  async internAtom(name) {
    const bytes = Buffer.from(name, 'latin1');
    const request = Buffer.alloc(8 + bytes.length + pad4(bytes.length));
    request[0] = 16; // InternAtom
    request[1] = 0; // create it if missing
    request.writeUInt16LE(request.length / 4, 2);
    request.writeUInt16LE(bytes.length, 4);
    bytes.copy(request, 8);
    this.send(request);
    const reply = await this.reply();
    return reply.readUInt32LE(8);
  }

  // A round trip: when it answers, every request sent before has been handled.
  async sync() {
    const request = Buffer.alloc(4);
    request[0] = 43; // GetInputFocus
    request.writeUInt16LE(1, 2);
    this.send(request);
    await this.reply();
  }

  async sendClientMessage(window, type, data32) {
    const request = Buffer.alloc(44);
    request[0] = 25; // SendEvent
    request[1] = 0; // no propagation
    request.writeUInt16LE(11, 2);
    request.writeUInt32LE(window, 4);
    request.writeUInt32LE(0, 8); // no event mask: delivered to the window's owner
    const event = request.subarray(12);
    event[0] = 33; // ClientMessage
    event[1] = 32; // format
    event.writeUInt32LE(window, 4);
    event.writeUInt32LE(type, 8);
    data32.forEach((value, i) => event.writeUInt32LE(value >>> 0, 12 + i * 4));
    this.send(request);
    await this.sync();
  }

  async getImage(drawable, x, y, width, height) {
    const request = Buffer.alloc(20);
    request[0] = 73; // GetImage
    request[1] = 2; // ZPixmap
    request.writeUInt16LE(5, 2);
    request.writeUInt32LE(drawable, 4);
    request.writeInt16LE(x, 8);
    request.writeInt16LE(y, 10);
    request.writeUInt16LE(width, 12);
    request.writeUInt16LE(height, 14);
    request.writeUInt32LE(0xffffffff, 16);
    this.send(request);
    const reply = await this.reply();
    return { depth: reply[1], data: reply.subarray(32) };
  }

  close() {
    this.socket.destroy();
  }
}

export async function connectX(display) {
  const number = /^:(\d+)/.exec(display)?.[1];
  if (number === undefined) throw new Error(`cannot reach display ${display}: only local displays`);
  const socket = createConnection(`/tmp/.X11-unix/X${number}`);
  await new Promise((resolve, reject) => {
    socket.once('connect', resolve);
    socket.once('error', reject);
  });
  const connection = new X11Connection(socket);
  try {
    await connection.setup();
  } catch (error) {
    connection.close();
    throw error;
  }
  return connection;
}

// What a window manager does when the user presses a window's close button.
export async function requestClose(display, window) {
  const x = await connectX(display);
  try {
    const protocols = await x.internAtom('WM_PROTOCOLS');
    const deleteWindow = await x.internAtom('WM_DELETE_WINDOW');
    await x.sendClientMessage(window, protocols, [deleteWindow, 0, 0, 0, 0]);
  } finally {
    x.close();
  }
}

const crcTable = new Int32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c;
});
function crc32(bytes) {
  let c = -1;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ -1) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

export function encodePng(width, height, rgb) {
  const rows = Buffer.alloc(height * (1 + width * 3));
  for (let y = 0; y < height; y++) {
    rows[y * (1 + width * 3)] = 0; // no filter
    rgb.copy(rows, y * (1 + width * 3) + 1, y * width * 3, (y + 1) * width * 3);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // truecolour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 6 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// Saves the whole screen as a PNG: the main window and any native dialog above it.
export async function screenshotScreen(display, path) {
  const x = await connectX(display);
  try {
    const format = x.formats.find((f) => f.depth === x.rootDepth);
    if (x.rootDepth !== 24 || format?.bitsPerPixel !== 32 || x.imageByteOrder !== 0) {
      throw new Error(`unexpected screen format: depth ${x.rootDepth}, ${format?.bitsPerPixel} bpp, byte order ${x.imageByteOrder}`);
    }
    const { data } = await x.getImage(x.root, 0, 0, x.width, x.height);
    const rgb = Buffer.alloc(x.width * x.height * 3);
    for (let i = 0, o = 0; o < rgb.length; i += 4, o += 3) {
      rgb[o] = data[i + 2];
      rgb[o + 1] = data[i + 1];
      rgb[o + 2] = data[i];
    }
    writeFileSync(path, encodePng(x.width, x.height, rgb));
  } finally {
    x.close();
  }
}
