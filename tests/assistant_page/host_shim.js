// Plays the Assistant window's host before the page's own scripts run: the browser control's
// message channel, which records what the page posts as the host receives it (JSON), and a
// record of every script error.
window.hostShim = { posted: [], errors: [] };

window.addEventListener("error", function (event) {
  window.hostShim.errors.push(event.message);
});

window.chrome = window.chrome || {};
window.chrome.webview = {
  postMessage: function (message) {
    window.hostShim.posted.push(JSON.parse(JSON.stringify(message)));
  },
  addEventListener: function () {},
  removeEventListener: function () {}
};
