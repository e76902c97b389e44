// The node peer for serve_compare.sh: http module with /hello and /static/<file>.
const http = require("http");
const fs = require("fs");
const path = require("path");
const root = process.argv[3];
http.createServer((req, res) => {
  if (req.url === "/hello") {
    res.writeHead(200, {"Content-Type": "text/plain; charset=utf-8", "Content-Length": 11});
    return res.end("hello world");
  }
  if (req.url.startsWith("/static/")) {
    return fs.readFile(path.join(root, path.basename(req.url)), (err, data) => {
      if (err) { res.writeHead(404); return res.end(); }
      res.writeHead(200, {"Content-Type": "application/octet-stream", "Content-Length": data.length});
      res.end(data);
    });
  }
  res.writeHead(404);
  res.end();
}).listen(Number(process.argv[2]), "127.0.0.1");
