#!/usr/bin/python3
"""What the home page may not do: show a context menu, open anything new (links and scripts
that target new windows or tabs, modified and middle clicks), take a dropped file, or open a
window of the engine's own (a file chooser, a colour picker), which the game page may."""

import os
import re

import harness
from harness import HOME_TITLE, LOGIN_PATH, ClientTestCase, first_within, js, page, wait_until
from harness.isolation import PORTAL_HOST

# (element id, markup, mouse button, modifier keys held while clicking)
OPENERS = [
    ('blank', '<a id="blank" href="/Parv/opened/blank" target="_blank">', 1, ()),
    ('middle', '<a id="middle" href="/Parv/opened/middle">', 2, ()),
    ('shift', '<a id="shift" href="/Parv/opened/shift">', 1, ('shift',)),
    ('ctrl', '<a id="ctrl" href="/Parv/opened/ctrl">', 1, ('ctrl',)),
    ('ctrlshift', '<a id="ctrlshift" href="/Parv/opened/ctrlshift">', 1, ('ctrl', 'shift')),
    ('open', '<a id="open" onclick="window.open(\'/Parv/opened/open\'); return false" href="#">',
     1, ()),
    ('dialog', '<a id="dialog" href="#" onclick="window.open(\'/Parv/opened/dialog\', \'\', '
               '\'width=300,height=200\'); return false">', 1, ()),
]
IDS = [opener[0] for opener in OPENERS] + ['ping']


def lockdown_page():
    body = ''
    for n, (name, markup, _, _) in enumerate(OPENERS):
        place = f' class="target" style="left:{20 + 140 * (n % 5)}px;top:{30 + 90 * (n // 5)}px">'
        body += markup[:-1] + place + name + '</a>'
    body += '<div id="ping" class="target" style="left:20px;top:300px">ping</div>'
    script = f"""
    document.addEventListener('mousedown', function (e) {{
      beacon('pressed', {{id: e.target.id, button: e.button}});
    }});
    document.getElementById('ping').addEventListener('click', function () {{ beacon('ping'); }});
    ['dragenter', 'drop'].forEach(function (type) {{
      document.addEventListener(type, function () {{ beacon(type); }});
    }});
    addEventListener('load', function () {{
      var layout = {{}};
      {js(IDS)}.forEach(function (id) {{ layout[id] = rectOf(id); }});
      beacon('layout', layout);
      window.open('/Parv/opened/unasked');
    }});"""
    return page(body=body, script=script)


class LockdownTest(ClientTestCase):

    def test_home_page_opens_nothing_shows_no_menu_and_takes_no_drop(self):
        self.serve({LOGIN_PATH: lockdown_page()})
        client = self.start_client()
        window = client.wait_home_window()
        layout = self.log.beacon('layout', timeout=60)
        load = layout.query['load']
        point = {name: self.page_point(window, rect) for name, rect in layout.data.items()}

        with self.subTest('links and scripts that open windows or tabs'):
            for name, _, button, modifiers in OPENERS:
                self.display.click(*point[name], button=button, modifiers=modifiers)
                self.log.beacon('pressed', where=lambda r, name=name: r.data['id'] == name)
            opened = self.log.absent(prefix='/Parv/opened/', duration=2)
            self.assertIsNone(opened, f'the home page opened {opened}')
            self.assertEqual(self.display.titles(), [HOME_TITLE])
            self.assert_same_page(point, load)

        with self.subTest('right-click'):
            before = self.display.popups()
            self.display.click(*point['ping'], button=3)
            self.log.beacon('contextmenu')
            menu = first_within(lambda: self.display.popups() - before, 1.5)
            self.assertIsNone(menu, 'a context menu appeared')

        with self.subTest('a file dropped on the page'):
            dropped = os.path.join(self.world.run_dir, 'dropped.html')
            with open(dropped, 'w') as out:
                out.write(f'<img src="https://{PORTAL_HOST}/beacon/dropped-file-opened">')
            source = self.world.start_program([self.helper('drag-source'), dropped],
                                              'drag-source')
            source_window = client.wait_window('parvex drag source')
            self.display.move(source_window.id, 0, 0)   # clear of the client's windows
            self.display.drag(self.client_centre(source_window), point['ping'])
            ended = wait_until(lambda: re.search(r'drop action: (\d+)', source.log()), 20,
                               'the drag to end')
            self.assertEqual(ended.group(1), '0', 'the drop was taken (0 is no action)')
            self.assertIsNone(self.log.absent('/beacon/dropped-file-opened'))
            self.assertEqual(self.log.matching('/beacon/drop'), [])
            self.assert_same_page(point, load)

    def assert_same_page(self, point, load):
        """The page that loaded first still answers: it was neither replaced nor reloaded."""
        pings = len(self.log.matching('/beacon/ping'))
        self.display.click(*point['ping'])
        wait_until(lambda: len(self.log.matching('/beacon/ping')) > pings, 10, 'a ping')
        self.assertEqual(self.log.matching('/beacon/ping')[-1].query['load'], load)
        self.assertEqual(len(self.log.matching(LOGIN_PATH)), 1, 'the login page was reloaded')



def inputs_page():
    return page(body="""
    <input id="file" type="file" class="target" style="left:40px;top:60px">
    <input id="colour" type="color" class="target" style="left:200px;top:60px">""", script="""
    ['file', 'colour'].forEach(function (id) {
      document.getElementById(id).addEventListener('change', function () {
        beacon('changed', {id: id});
      });
    });
    addEventListener('load', function () {
      beacon('inputs', {file: rectOf('file'), colour: rectOf('colour')});
    });""")


class NativeDialogTest(ClientTestCase):

    def test_file_and_colour_inputs_open_no_window_in_the_home_window_only(self):
        game_path = '/Parv/Play/42'
        command = page(script="addEventListener('load', function () { alert('go|42|Game'); });")
        for where in ('home window', 'game window'):
            with self.subTest(where=where):
                self.fresh_world()
                if where == 'home window':
                    self.serve({LOGIN_PATH: inputs_page()})
                    client = self.start_client()
                    window, offset = client.wait_home_window(), (0, 0)
                else:
                    self.serve({LOGIN_PATH: command, game_path: inputs_page()})
                    client = self.start_client()
                    window, offset = client.wait_window('Game'), (0, -8)
                layout = self.log.beacon('inputs', timeout=60)
                for name in ('file', 'colour'):
                    known = {w.id for w in self.display.windows()}
                    self.display.click(*self.page_point(window, layout.data[name], offset))
                    shown = first_within(
                        lambda: [w for w in self.display.windows() if w.id not in known], 3)
                    if where == 'home window':
                        self.assertIsNone(shown, f'the {name} input opened {shown}')
                    else:
                        self.assertIsNotNone(shown, f'the {name} input opened nothing')
                        self.display.key(shown[0].id, 'Escape')
                        client.wait_gone(shown[0].id)
                self.assertEqual(self.log.matching('/beacon/changed'), [])
                self.assertTrue(client.running())
                client.close(window)
                self.assertEqual(client.exit_code(), 0, 'the window did not close')


if __name__ == '__main__':
    harness.main()
