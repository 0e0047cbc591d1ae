// Serves the built page on this machine only (127.0.0.1), as scripts/web.sh does:
//   node web/serve.mjs [SITE_FOLDER] [PORT]
// and, imported, serve(folder, port) for the browser test (port 0: any free one).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
};

export function serve(folder, port) {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (name.endsWith('/')) name += 'index.html';
        const file = path.join(root, path.normalize(name));
        if (!file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.stat(file, (error, stat) => {
            if (error || !stat.isFile()) {
                response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
                return;
            }
            response.writeHead(200, {
                'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                'Content-Length': stat.size,
                'Cache-Control': 'no-cache',
            });
            fs.createReadStream(file).pipe(response);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(Number(port), '127.0.0.1', () => resolve(server));
    });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [folder = 'build-web/site', port = '8080'] = process.argv.slice(2);
    if (!fs.existsSync(path.join(folder, 'index.html'))) {
        console.error(`quillorn web: ${folder}/index.html is missing: scripts/web.sh --build makes it`);
        process.exit(1);
    }
    serve(folder, port).then(
        (server) => console.log(`Quillorn is at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`),
        (error) => {
            console.error(`quillorn web: cannot serve on port ${port} (${error.message})`);
            process.exit(1);
        });
}
