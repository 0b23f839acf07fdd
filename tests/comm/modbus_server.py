#!/usr/bin/python3
"""Modbus serial server for the library's tests.

Usage: modbus_server.py ascii|rtu DEVICE
Unit 1 holds registers 0..99 with the values 0x1000 + address. Prints READY
once the device is open, then serves until it is killed.
"""
import asyncio
import sys

from pymodbus.datastore import ModbusSequentialDataBlock, ModbusServerContext, ModbusSlaveContext
from pymodbus.server import StartAsyncSerialServer
from pymodbus.transaction import ModbusAsciiFramer, ModbusRtuFramer


async def serve(mode, device):
    registers = ModbusSequentialDataBlock(0, [0x1000 + a for a in range(100)])
    unit = ModbusSlaveContext(hr=registers, zero_mode=True)
    context = ModbusServerContext(slaves={1: unit}, single=False)
    ascii_mode = mode == "ascii"
    # 8N1 on both framings: a pseudo-terminal may refuse 7 bits or parity.
    server = await StartAsyncSerialServer(
        context=context,
        framer=ModbusAsciiFramer if ascii_mode else ModbusRtuFramer,
        port=device,
        baudrate=9600,
        bytesize=8,
        parity="N",
        stopbits=1,
        defer_start=True,
    )
    await server.start()
    if server.transport is None:
        sys.exit("cannot open " + device)
    print("READY", flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(serve(sys.argv[1], sys.argv[2]))
