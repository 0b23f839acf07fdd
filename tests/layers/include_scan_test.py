#!/usr/bin/python3
"""The include scan on a small tree of its own: each case plants one include
in one folder and expects it refused or accepted."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_scan  # noqa: E402

FILES = [
    "comm/include/korvel/STDComm.h", "comm/src/Frame.h",
    "core/DataModel.h", "core/poll/Step.h", "core/ui/MessageView.h",
    "transfer/Reread.h", "display/Page.h", "tests/support/FixedClock.h",
    "qt/QtCore/QString", "qt/QtCore/QtCore", "qt/QtGui/QColor",
    "qt/QtWidgets/QLabel", "qt/QtWidgets/QtWidgets",
]

# (including file, include line, refused)
CASES = [
    ("core/poll/Step.cpp", '#include "transfer/Reread.h"', True),
    ("core/poll/Step.cpp", '#include "../../transfer/Reread.h"', True),
    ("core/poll/Step.cpp", '#include <transfer/Reread.h>', True),
    ("core/poll/Step.cpp", '#include "core/ui/MessageView.h"', True),
    ("core/poll/Step.cpp", '#include "../ui/MessageView.h"', True),
    ("core/poll/Step.cpp", '#include <QtWidgets/QLabel>', True),
    ("core/poll/Step.cpp", '#include <QLabel>', True),
    ("core/poll/Step.cpp", '#include <QtWidgets>', True),
    ("core/poll/Step.cpp", '#  include <QtGui/QColor>', True),
    ("core/poll/Step.cpp", '#include "comm/src/Frame.h"', True),
    ("core/poll/Step.cpp", '#include "tests/support/FixedClock.h"', True),
    ("display/Page.cpp", '#include "transfer/Reread.h"', True),
    ("core/poll/Step.cpp", '#include "core/DataModel.h"', False),
    ("core/poll/Step.cpp", '#include "../DataModel.h"', False),
    ("core/poll/Step.cpp", '#include "Step.h"', False),
    ("core/poll/Step.cpp", '#include <QString>', False),
    ("core/poll/Step.cpp", '#include <QtCore/QString>', False),
    ("core/poll/Step.cpp", '#include <vector>', False),
    ("core/poll/Step.cpp", '#include "korvel/STDComm.h"', False),
    ("core/poll/Step.cpp", '// #include <QLabel>', False),
    ("core/ui/MessageView.cpp", '#include <QLabel>', False),
    ("core/ui/MessageView.cpp", '#include "core/poll/Step.h"', False),
    ("transfer/Reread.cpp", '#include "core/DataModel.h"', False),
    ("comm/src/Port.cpp", '#include "Frame.h"', False),
]


class IncludeScanTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="include-scan-")
        # The compiler's own headers lie outside the tree.
        cls.system = tempfile.mkdtemp(prefix="include-scan-system-")
        open(os.path.join(cls.system, "vector"), "w").close()
        for name in FILES:
            path = os.path.join(cls.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").close()
        qt = os.path.join(cls.root, "qt")
        core_paths = [cls.root, qt, qt + "/QtCore", cls.root + "/comm/include"]
        widget_paths = core_paths + [qt + "/QtGui", qt + "/QtWidgets"]

        def part(library, folder, may_include, paths):
            return {"library": library, "folder": folder, "may_include": may_include,
                    "include_paths": paths}
        cls.rules = include_scan.Rules({
            "root": cls.root,
            "implicit_paths": [cls.system],
            "parts": [
                part("KorvelComm10", "comm", ["comm"],
                     [cls.root, cls.root + "/comm/include", cls.root + "/comm/src"]),
                part("core", "core", ["core", "comm"], core_paths),
                part("core_ui", "core/ui", ["core/ui", "core", "comm"], widget_paths),
                part("transfer", "transfer", ["transfer", "core", "comm"], core_paths),
                part("display", "display", ["display", "core", "comm"], core_paths),
            ],
        })

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)
        shutil.rmtree(cls.system)

    def test_cases(self):
        for file_name, line, refused in CASES:
            with self.subTest(file=file_name, line=line):
                path = os.path.join(self.root, file_name)
                with open(path, "w") as f:
                    f.write(line + "\n")
                try:
                    found = include_scan.scan(self.rules)
                finally:
                    os.remove(path)
                self.assertEqual(len(found), 1 if refused else 0, found)
                if refused:
                    self.assertTrue(found[0].startswith(f"{file_name}:1: "), found)


if __name__ == "__main__":
    unittest.main()
