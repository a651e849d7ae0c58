#!/usr/bin/python3
"""What start-up needs beside the executable: the engine library (without a usable one the
program ends with an error box and exit code 1, at once, whatever the time request does), the font it registers for its pages, and the
two plug-ins it hands to the engine."""

import os
import shutil
import threading
import time

import harness
from harness import HOME_TITLE, LOGIN_PATH, PAGE_COLOUR, TIME_PATH, ClientTestCase, page

APP_ERROR_TITLE = 'Application Error'
PLUGIN_TYPES = ('application/x-shockwave-flash', 'application/fancy-npruntime-fancy3d-plugin')

_FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>{fonts}</dir>
  <cachedir>{cache}</cachedir>
</fontconfig>
"""


class StartupTest(ClientTestCase):

    def silent_time_service(self):
        """A time service that takes the request and never answers it while the test runs."""
        over = threading.Event()
        self.addCleanup(over.set)
        return lambda request: over.wait(120) and None

    def test_without_a_usable_engine_library_an_error_box_then_exit_code_1(self):
        # The time service is silent: the exit must not wait for its answer.
        for case, engine in (('library missing', False),
                             ('no entry points', os.path.join('stub', 'libparvex-engine.so'))):
            with self.subTest(case):
                self.fresh_world()
                self.serve(time=self.silent_time_service())
                executable = self.client_copy(engine=engine and self.helper(engine))
                client = self.start_client(executable)
                box = client.wait_window(APP_ERROR_TITLE, timeout=60)
                self.assertEqual(self.display.windows(), [box])
                self.log.wait(TIME_PATH)
                self.display.key(box.id, 'Return')
                dismissed = time.monotonic()
                self.assertEqual(client.exit_code(), 1)
                # About a second, with room for a busy machine; waiting for the request took 33.
                self.assertLess(time.monotonic() - dismissed, 2,
                                'the exit waited for the time request')
                self.assertEqual(client.seen_titles, [APP_ERROR_TITLE])
                self.assertEqual(self.log.matching(LOGIN_PATH), [])

    def test_pages_see_both_plugins(self):
        self.serve({LOGIN_PATH: page(script="""
            addEventListener('load', function () {
              beacon('plugins', Array.prototype.map.call(navigator.mimeTypes,
                                                         function (m) { return m.type; }));
            });""")})
        executable = self.client_copy(plugins={
            'pepflashplayer.dll': self.helper('plugins/libfake-flash.so'),
            'npfancygame.dll': self.helper('plugins/libfake-fancy.so')})
        self.start_client(executable)
        types = self.log.beacon('plugins', timeout=60).data
        for wanted in PLUGIN_TYPES:
            self.assertIn(wanted, types)

    def test_pages_get_the_shipped_font_and_start_up_does_without_it(self):
        # A font set without DejaVu Sans Mono, so that only plugins/Font.ttf can provide it.
        measuring = page(script="""
            addEventListener('load', function () {
              var context = document.createElement('canvas').getContext('2d');
              context.font = '32px "DejaVu Sans Mono", sans-serif';
              beacon('metrics', {narrow: context.measureText('iiiiiiiiii').width,
                                 wide: context.measureText('MMMMMMMMMM').width});
            });""")
        for case, font, monospaced in (('Font.ttf shipped', True, True),
                                       ('Font.ttf missing', False, False)):
            with self.subTest(case):
                world = self.fresh_world()
                fonts = os.path.join(world.run_dir, 'fonts')
                os.mkdir(fonts)
                shutil.copy('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', fonts)
                conf = os.path.join(world.run_dir, 'fonts.conf')
                with open(conf, 'w') as out:
                    out.write(_FONTS_CONF.format(fonts=fonts,
                                                 cache=os.path.join(world.run_dir, 'fc-cache')))
                self.serve({LOGIN_PATH: measuring})
                client = self.start_client(self.client_copy(font=font),
                                           env={'FONTCONFIG_FILE': conf})
                client.wait_home_window()
                metrics = self.log.beacon('metrics', timeout=60).data
                self.assertEqual(metrics['narrow'] == metrics['wide'], monospaced, metrics)

    def test_pages_get_webgl_when_the_engine_is_told_to_ignore_its_gpu_block_list(self):
        # This world's OpenGL is Mesa's llvmpipe, which the engine block-lists; a player who
        # lifts the block list wants WebGL, which the software scene graph would take away.
        asking = page(script="""
            addEventListener('load', function () {
              beacon('webgl', {webgl: !!document.createElement('canvas').getContext('webgl'),
                               webgl2: !!document.createElement('canvas').getContext('webgl2')});
            });""")
        for case, flags, webgl in (('as shipped', None, False),
                                   ('block list ignored', '--ignore-gpu-blocklist', True)):
            with self.subTest(case):
                self.fresh_world()
                self.serve({LOGIN_PATH: asking})
                self.start_client(env=flags and {'QTWEBENGINE_CHROMIUM_FLAGS': flags})
                seen = self.log.beacon('webgl', timeout=60).data
                self.assertEqual(seen, {'webgl': webgl, 'webgl2': webgl})

    def test_on_a_software_rasteriser_the_pages_are_drawn_by_the_software_scene_graph(self):
        # This world's OpenGL is Mesa's llvmpipe: the client draws its views with Qt Quick's
        # software scene graph, unless a player lifted the block list for WebGL. Qt's own
        # report of the scene graph (QSG_INFO) names the OpenGL renderer only when it draws
        # through OpenGL.
        for case, flags, opengl in (('as shipped', None, False),
                                    ('block list ignored', '--ignore-gpu-blocklist', True)):
            with self.subTest(case):
                self.fresh_world()
                self.serve()
                env = {'QSG_INFO': '1', **({'QTWEBENGINE_CHROMIUM_FLAGS': flags} if flags else {})}
                client = self.start_client(env=env)
                window = client.wait_window(HOME_TITLE)
                self.log.beacon('loaded', timeout=60)
                self.assertEventually(lambda: self.display.pixel(*self.client_centre(window)),
                                      PAGE_COLOUR, msg='the login page is not what is shown')
                self.assertEqual('GL_RENDERER:' in client.log(), opengl)


if __name__ == '__main__':
    harness.main()
