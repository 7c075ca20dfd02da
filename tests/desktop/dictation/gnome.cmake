# The GNOME flows run under scripts/with-mutter, apart from the X11 desktop tests.
set_tests_properties(desktop_test_gnome_flows PROPERTIES LABELS gnome)
