#!/usr/bin/python3
"""A ctypes host of the library: creation by class identity, members called by
member id, an exchange with a device on a pseudo-terminal, numbered errors.

Usage: ctypes_host.py path/to/libKorvelComm10.so
"""
import ctypes
import os
import sys
import threading
import tty
import uuid


class Guid(ctypes.Structure):
    _fields_ = [("Data1", ctypes.c_uint32), ("Data2", ctypes.c_uint16), ("Data3", ctypes.c_uint16),
                ("Data4", ctypes.c_uint8 * 8)]

    @classmethod
    def of(cls, text):
        u = uuid.UUID(text)
        return cls(u.time_low, u.time_mid, u.time_hi_version, (ctypes.c_uint8 * 8)(*u.bytes[8:]))


class Variant(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int32), ("num", ctypes.c_int32), ("len", ctypes.c_int32),
                ("bytes", ctypes.c_void_p)]


class Error(ctypes.Structure):
    _fields_ = [("number", ctypes.c_int32), ("description", ctypes.c_char * 512)]


VT_TEXT, VT_I2, VT_I4, VT_BOOL = 1, 2, 3, 4
METHOD, GET, PUT = 1, 2, 4
DISP_E_EXCEPTION = -2147352567  # 0x80020009 as a signed 32-bit number
ids = {"RWcomm": 0x60030011, "PortOpen": 0x6003001E, "PortClose": 0x6003001D, "Port": 0x68030003,
       "BaudRate": 0x68030006, "GetNData": 0x60030026, "isDataNum": 0x60030027, "TimeOut": 0x6803000D,
       "SelectProtocol": 0x68030000, "EventsCheck": 0x68030002}

lib = ctypes.CDLL(sys.argv[1])
lib.KorvelComm_Invoke.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.c_int32, ctypes.POINTER(Variant),
                                  ctypes.c_int32, ctypes.POINTER(Variant), ctypes.POINTER(Error)]
lib.KorvelComm_SetComDevice.argtypes = [ctypes.c_void_p, ctypes.c_int32, ctypes.c_char_p]
lib.KorvelComm_Release.argtypes = [ctypes.c_void_p]
lib.KorvelVariant_Clear.argtypes = [ctypes.POINTER(Variant)]

keep = []


def arg(value):
    if isinstance(value, bytes):
        buf = ctypes.create_string_buffer(value, len(value))
        keep.append(buf)
        return Variant(VT_TEXT, 0, len(value), ctypes.cast(buf, ctypes.c_void_p))
    if isinstance(value, bool):
        return Variant(VT_BOOL, -1 if value else 0, 0, None)
    return Variant(VT_I2, value, 0, None)


def invoke(obj, name, kind, *args):
    array = (Variant * max(len(args), 1))(*[arg(a) for a in args])
    result, error = Variant(), Error()
    rc = lib.KorvelComm_Invoke(obj, ids[name], kind, array, len(args), ctypes.byref(result), ctypes.byref(error))
    value = None
    if rc == 0:
        if result.type == VT_TEXT:
            value = ctypes.string_at(result.bytes, result.len)
        elif result.type in (VT_I2, VT_I4):
            value = result.num
        elif result.type == VT_BOOL:
            value = result.num != 0
        lib.KorvelVariant_Clear(ctypes.byref(result))
    return rc, value, error.number, error.description.decode("utf-8")


def device(master, reply):
    request = b""
    while not request.endswith(b"\x03"):
        request += os.read(master, 64)
    os.write(master, reply)


def main():
    obj = ctypes.c_void_p()
    clsid, iid = Guid.of("465B2FBF-6114-48A1-8037-29208D051732"), Guid.of("AF179919-7700-4FA6-A424-1406D77C305C")
    assert lib.DllGetClassObject(ctypes.byref(clsid), ctypes.byref(iid), ctypes.byref(obj)) == 0
    assert lib.DllGetClassObject(ctypes.byref(iid), ctypes.byref(iid), ctypes.byref(ctypes.c_void_p())) != 0

    assert invoke(obj, "BaudRate", GET)[1] == b"9600"
    rc, _, number, text = invoke(obj, "Port", PUT, b"COM9")
    assert (rc, number) == (DISP_E_EXCEPTION, 30001), (rc, number)
    assert text == "このプロパティにはCOM1～COM8までの値を代入してください。", text
    assert invoke(obj, "SelectProtocol", PUT, 7)[0] == 0
    assert invoke(obj, "SelectProtocol", GET)[1] == 0

    master, slave = os.openpty()
    tty.setraw(slave)
    reply = b"\x06 ! 008000FAF0\x03"
    assert lib.KorvelComm_SetComDevice(obj, 1, os.ttyname(slave).encode()) == 0
    assert invoke(obj, "EventsCheck", PUT, True)[0] == 0
    assert invoke(obj, "Port", PUT, b"COM1")[0] == 0
    assert invoke(obj, "PortOpen", METHOD)[1] is True
    # The device answers at once; a long time-out lets a loaded machine be late.
    assert invoke(obj, "TimeOut", PUT, 2000)[0] == 0
    peer = threading.Thread(target=device, args=(master, reply))
    peer.start()
    rc, got, number, text = invoke(obj, "RWcomm", METHOD, b" ", b"!", b" ", b"0080", b"", 2)
    peer.join()
    assert rc == 0 and got == reply, (rc, got, text)
    assert invoke(obj, "GetNData", METHOD, got, 1)[1] == b"00FA"
    assert invoke(obj, "isDataNum", METHOD, got)[1] == 1
    assert invoke(obj, "PortClose", METHOD)[0] == 0

    assert lib.KorvelComm_Release(obj) == 0
    assert lib.DllCanUnloadNow() == 0
    print("ctypes host: all checks passed")


main()
