# GNOME's routes run under scripts/with-mutter, apart from the X11 desktop tests.
set_tests_properties(desktop_test_mutter_routes PROPERTIES LABELS gnome)
