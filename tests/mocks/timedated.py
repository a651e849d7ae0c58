"""A dbusmock template for systemd-timedated that answers the way the real service does where it
matters to the client: while automatic time sync (NTP) is on, SetTime is refused with
org.freedesktop.timedate1.AutomaticTimeSyncEnabled and the clock stays as it is.

    /usr/bin/python3 -m dbusmock --system --template tests/mocks/timedated.py \
        --parameters '{"NTP": true}'

Parameters: NTP (default false: a machine without time sync) and Timezone (default "Etc/UTC").
Switch NTP during a run with org.freedesktop.DBus.Properties.Set, as timedatectl would."""

import dbus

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
