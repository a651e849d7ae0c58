"""Test pages that report what happens to them: `beacon(what, data)` fetches /beacon/<what> from
the page's own origin, so the server's log shows what the page did and when."""

import json

# A colour no default page has, so that a screen pixel tells whether the page is shown.
PAGE_COLOUR = (0x2e, 0x8b, 0x57)
PAGE_COLOUR_CSS = '#2e8b57'

_HELPERS = """
<script>
var pageLoadId = Math.random().toString(36).slice(2);
function beacon(what, data) {
  var url = '/beacon/' + what + '?load=' + pageLoadId;
  if (data !== undefined) url += '&d=' + encodeURIComponent(JSON.stringify(data));
  return fetch(url, {cache: 'no-store', mode: 'no-cors'}).catch(function () {});
}
function rectOf(id) {
  var r = document.getElementById(id).getBoundingClientRect();
  return {x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2)};
}
addEventListener('load', function () {
  beacon('loaded', {url: location.href, visibility: document.visibilityState,
                    width: innerWidth, height: innerHeight});
});
document.addEventListener('contextmenu', function (e) { beacon('contextmenu', {x: e.clientX}); });
</script>
"""


def page(title='Parvex test page', body='', script='', head='', background=PAGE_COLOUR_CSS):
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{title}</title>
<style>html, body {{ margin: 0; height: 100%; background: {background}; }}
.target {{ position: absolute; display: block; width: 120px; height: 60px; background: #fff; }}
</style>
{_HELPERS}{head}</head>
<body>{body}
<script>{script}</script>
</body></html>"""


def js(value):
    """A JavaScript literal for a Python value."""
    return json.dumps(value)


def starts_the_game(title):
    """A login page that, a moment after its load, sends the page command for game 42 with
    `title` as the game window's caption."""
    return page(script=f"""
    addEventListener('load', function () {{
      setTimeout(function () {{ alert({js('go|42|' + title)}); }}, 200);
    }});""")
