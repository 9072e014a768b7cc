// Keeps the game for offline play. Network first, so a new build is taken as soon as it is
// served, and the cache when there is no network; the files of one build always come together
// because each is stored whenever it is fetched.
const CACHE = 'owie-clinic';
const FILES = ['./', './index.html', './owie-clinic.js', './owie-clinic.wasm', './owie-clinic.data',
               './manifest.webmanifest', './icon.svg', './icon-192.png', './icon-512.png',
               './icon-maskable-192.png', './icon-maskable-512.png', './apple-touch-icon.png',
               './Quicksand-Regular.ttf', './Quicksand-Bold.ttf'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, {ignoreSearch: true})));
});
