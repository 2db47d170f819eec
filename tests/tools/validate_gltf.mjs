// Runs the Khronos glTF validator over every file named, in one process:
//   node validate_gltf.mjs FILE...
// Prints one line per file with its counts of errors, warnings and infos, then every
// error and warning with its code and JSON pointer. Exit status 1 if any file has an
// error or a warning, 2 if the validator cannot be loaded or a file cannot be read.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// The validator is installed beside the project's package.json, at the repository's root.
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
let validator;
try {
  validator = createRequire(path.join(root, 'package.json'))('gltf-validator');
} catch (error) {
  console.error(`gltf-validator is not installed (bash scripts/install-deps.sh test): ${error.message}`);
  process.exit(2);
}

let failed = false;
for (const file of process.argv.slice(2)) {
  let bytes;
  try {
    bytes = new Uint8Array(await readFile(file));
  } catch (error) {
    console.error(`${file}: cannot read: ${error.message}`);
    process.exit(2);
  }
  const report = await validator.validateBytes(bytes, { uri: path.basename(file), maxIssues: 50 });
  const { numErrors, numWarnings, numInfos, messages } = report.issues;
  console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings, ${numInfos} infos`);
  for (const m of messages) {
    if (m.severity <= 1) console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} at ${m.pointer ?? '-'}: ${m.message}`);
  }
  failed = failed || numErrors > 0 || numWarnings > 0;
}
process.exit(failed ? 1 : 0);
