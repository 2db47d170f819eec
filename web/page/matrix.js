// 4x4 matrices as OpenGL keeps them (column-major, 16 numbers) and the few operations the
// page needs: the products, the fixed-function transforms it replaces (glOrtho,
// gluLookAt, glTranslated, glRotated) and the arcball of the rotation pads.

export const IDENTITY = Object.freeze([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);

export function identity() {
  return new Float32Array(IDENTITY);
}

// a * b, in double precision, into a new Float64Array.
export function multiply(a, b) {
  const out = new Float64Array(16);
  for (let col = 0; col < 4; ++col) {
    for (let row = 0; row < 4; ++row) {
      let sum = 0;
      for (let k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
      out[col * 4 + row] = sum;
    }
  }
  return out;
}

export function ortho(left, right, bottom, top, near, far) {
  const m = new Float64Array(16);
  m[0] = 2 / (right - left);
  m[5] = 2 / (top - bottom);
  m[10] = -2 / (far - near);
  m[12] = -(right + left) / (right - left);
  m[13] = -(top + bottom) / (top - bottom);
  m[14] = -(far + near) / (far - near);
  m[15] = 1;
  return m;
}

function normalised(v) {
  const l = Math.hypot(v[0], v[1], v[2]);
  return l > 0 ? [v[0] / l, v[1] / l, v[2] / l] : [0, 0, 0];
}

function cross(a, b) {
  return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]];
}

export function lookAt(eye, centre, up) {
  const f = normalised([centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]]);
  const s = normalised(cross(f, up));
  const u = cross(s, f);
  const m = new Float64Array([s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1]);
  return multiply(m, translation(-eye[0], -eye[1], -eye[2]));
}

export function translation(x, y, z) {
  return new Float64Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1]);
}

// The rotation glRotated(angle, x, y, z) multiplies by; angle in degrees.
export function rotation(angle, x, y, z) {
  [x, y, z] = normalised([x, y, z]);
  const r = (angle * Math.PI) / 180;
  const c = Math.cos(r);
  const s = Math.sin(r);
  const t = 1 - c;
  return new Float64Array([
    x * x * t + c, y * x * t + z * s, x * z * t - y * s, 0,
    x * y * t - z * s, y * y * t + c, y * z * t + x * s, 0,
    x * z * t + y * s, y * z * t - x * s, z * z * t + c, 0,
    0, 0, 0, 1,
  ]);
}

// (x, y, z, w) transformed by m.
export function transform(m, v) {
  const out = [0, 0, 0, 0];
  for (let row = 0; row < 4; ++row) {
    out[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  }
  return out;
}

// The point of the unit ball under pixel (px, py) of a pad with centre (cx, cy) and the
// given radius; y grows downwards on the screen and upwards on the ball. Pixels outside
// the ball map to its rim.
export function ballPoint(px, py, cx, cy, radius) {
  const x = (px - cx) / radius;
  const y = (cy - py) / radius;
  const d = x * x + y * y;
  if (d > 1) {
    const l = Math.sqrt(d);
    return [x / l, y / l, 0];
  }
  return [x, y, Math.sqrt(1 - d)];
}

// The rotation about from x to that carries unit vector `from` onto `to`; the identity
// when they are equal or opposite.
export function rotationBetween(from, to) {
  const axis = cross(from, to);
  const sin = Math.hypot(axis[0], axis[1], axis[2]);
  const cos = from[0] * to[0] + from[1] * to[1] + from[2] * to[2];
  if (sin < 1e-7) return new Float64Array(IDENTITY);
  return rotation((Math.atan2(sin, cos) * 180) / Math.PI, axis[0], axis[1], axis[2]);
}
