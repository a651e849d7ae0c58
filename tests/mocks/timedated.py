"""A dbusmock template for systemd-timedated that answers the way the real service does where it
matters to the client: while automatic time sync (NTP) is on, SetTime is refused with
org.freedesktop.timedate1.AutomaticTimeSyncEnabled and the clock stays as it is.

    /usr/bin/python3 -m dbusmock --system --template tests/mocks/timedated.py \
        --parameters '{"NTP": true}'

Parameters: NTP (default false: a machine without time sync), Timezone (default "Etc/UTC") and
SetTimeDelay: seconds before SetTime is answered, or "never" (default: at once), as a service
busy elsewhere, or waiting on its own authority, answers. The mock goes on answering everything
else meanwhile. Switch NTP during a run with org.freedesktop.DBus.Properties.Set, as timedatectl
would."""

import dbus
import dbus.lowlevel
from gi.repository import GLib

BUS_NAME = 'org.freedesktop.timedate1'
MAIN_OBJ = '/org/freedesktop/timedate1'
MAIN_IFACE = 'org.freedesktop.timedate1'
SYSTEM_BUS = True

TIME_SYNC_ENABLED = 'org.freedesktop.timedate1.AutomaticTimeSyncEnabled'


def set_time(mock, usec_utc, relative, interactive):
    if mock.Get(MAIN_IFACE, 'NTP'):
        raise dbus.exceptions.DBusException('Automatic time synchronization is enabled',
                                            name=TIME_SYNC_ENABLED)


def set_timezone(mock, zone, interactive):
    mock.Set(MAIN_IFACE, 'Timezone', dbus.String(zone))


def set_ntp(mock, enable, interactive):
    mock.Set(MAIN_IFACE, 'NTP', dbus.Boolean(enable))


def answer_set_time_late(mock, delay):
    """Takes SetTime off the mock's own dispatch, which answers before it handles the next call,
    and answers it after `delay` seconds (None: never)."""
    def reply(connection, call):
        try:
            mock.mock_method(MAIN_IFACE, 'SetTime', 'xbb', *call.get_args_list())
            answer = dbus.lowlevel.MethodReturnMessage(call)
        except dbus.exceptions.DBusException as refusal:
            answer = dbus.lowlevel.ErrorMessage(call, refusal.get_dbus_name(), str(refusal))
        if delay is not None:
            GLib.timeout_add(int(delay * 1000), lambda: connection.send_message(answer) and False)

    def intercept(connection, message):
        if (message.get_type() == dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL and
                message.get_path() == MAIN_OBJ and message.get_interface() == MAIN_IFACE and
                message.get_member() == 'SetTime'):
            reply(connection, message)
            return dbus.lowlevel.HANDLER_RESULT_HANDLED
        return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED
    mock.connection.add_message_filter(intercept)


def load(mock, parameters):
    mock.AddMethods(MAIN_IFACE, [
        ('SetTime', 'xbb', '', set_time),
        ('SetTimezone', 'sb', '', set_timezone),
        ('SetNTP', 'bb', '', set_ntp),
    ])
    ntp = bool(parameters.get('NTP', False))
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'Timezone': dbus.String(parameters.get('Timezone', 'Etc/UTC')),
        'LocalRTC': dbus.Boolean(False),
        'CanNTP': dbus.Boolean(True),
        'NTP': dbus.Boolean(ntp),
        'NTPSynchronized': dbus.Boolean(ntp),
    }, signature='sv'))
    delay = parameters.get('SetTimeDelay', 0)
    if delay:
        answer_set_time_late(mock, None if delay == 'never' else float(delay))
