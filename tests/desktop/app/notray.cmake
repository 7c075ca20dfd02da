# The desktop without any tray (stock GNOME's): scripts/test runs the label notray inside
# `SUSSO_NO_TRAY=1 scripts/with-desktop`, apart from the desktop tests that expect a tray.
set_tests_properties(desktop_test_no_tray PROPERTIES LABELS notray)
