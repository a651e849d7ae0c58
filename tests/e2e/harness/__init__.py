"""Machinery that runs the real client with the real engine in a namespace of its own and
observes it from outside, as a user would."""

from .case import ClientTestCase, DEFAULT_INSTANT, main
from .client import HOME_OUTER_SIZE, HOME_TITLE, copy_client
from .pages import PAGE_COLOUR, js, page, starts_the_game
from .waits import first_within, wait_until
from .web import Response, json_response
from . import bus
from .world import LOGIN_PATH, TIME_PATH, World, time_answer
