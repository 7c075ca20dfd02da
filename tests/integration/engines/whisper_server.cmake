# test_whisper_server builds whisper.cpp's own server the first time it runs
# (scripts/fetch-whisper --server: a few minutes on two cores without ccache), so it may take
# longer than the others.
set_tests_properties(integration_test_whisper_server PROPERTIES TIMEOUT 1800)
